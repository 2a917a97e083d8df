// The monster definition table: lookups, loading and saving the table
// format and importing the authoring text.
#include "Adventure/ZA_MonsterDataTable.h"

#include "Adventure/ZA_TextColumns.h"
#include "platform/File.h"

ZA_MonsterData* ZA_MonsterDataTable::GetAt(int32_t index) const {
  // Negative indexes and indexes at or past Count give null.
  if (index < 0 || index >= Count()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

ZA_MonsterData* ZA_MonsterDataTable::FindByName(std::string_view name) const {
  // This is a linear scan, so a later definition with a duplicate name can never be found by name.
  for (const auto& d : entries_)
    if (d->name == name) return d.get();
  return nullptr;
}

void ZA_MonsterDataTable::Append(std::unique_ptr<ZA_MonsterData> definition) {
  // Null definitions are dropped, which keeps every entry non-null for GetAt and FindByName.
  if (definition) entries_.push_back(std::move(definition));
}

std::unique_ptr<ZA_MonsterData> ZA_MonsterDataTable::CreateByTypeName(std::string_view typeName) {
  // The type name must match exactly.
  return typeName == "Monster" ? std::make_unique<ZA_MonsterData>() : nullptr;
}

ZA_TableLoadResult ZA_MonsterDataTable::LoadFromBytes(std::span<const uint8_t> bytes) {
  // Rows are appended behind the existing entries, and the table is never cleared first.
  return za_table::LoadRows(
      bytes, [](const ZA_TableRow& row) { return CreateByTypeName(row.typeName); },
      [this](auto definition) { Append(std::move(definition)); });
}

ZA_TableLoadResult ZA_MonsterDataTable::LoadFromArchive(const char* entryName) {
  // The archive bytes are parsed by LoadFromBytes, so they are appended in the same way.
  return za_table::LoadArchiveEntry(entryName, [this](std::span<const uint8_t> bytes) { return LoadFromBytes(bytes); });
}

ZA_TableLoadResult ZA_MonsterDataTable::LoadFromFile(const std::string& hostPath) {
  // The file bytes also go through LoadFromBytes.
  return za_table::LoadFile(hostPath, [this](std::span<const uint8_t> bytes) { return LoadFromBytes(bytes); });
}

bool ZA_MonsterDataTable::SaveToFile(const std::string& hostPath) const { return za_table::SaveFile(hostPath, SaveToBytes()); }

int32_t ZA_MonsterDataTable::ImportText(std::string_view text) {
  // Imported definitions are appended behind the existing ones.
  return za_table::ImportTextRows(
      text, "\t", [](const std::string& key) { return CreateByTypeName(key); },
      [this](auto definition) { Append(std::move(definition)); });
}
