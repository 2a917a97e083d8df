// The monster definition table: lookups, loading and saving the table
// format and importing the authoring text.
#include "Adventure/ZA_MonsterDataTable.h"

#include "Adventure/ZA_TextColumns.h"
#include "core/FastFile.h"
#include "platform/File.h"

ZA_MonsterData* ZA_MonsterDataTable::GetAt(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

ZA_MonsterData* ZA_MonsterDataTable::FindByName(std::string_view name) const {
  for (const auto& d : entries_)
    if (d->name == name) return d.get();
  return nullptr;
}

void ZA_MonsterDataTable::Append(std::unique_ptr<ZA_MonsterData> definition) {
  if (definition) entries_.push_back(std::move(definition));
}

std::unique_ptr<ZA_MonsterData> ZA_MonsterDataTable::CreateByTypeName(std::string_view typeName) {
  return typeName == "Monster" ? std::make_unique<ZA_MonsterData>() : nullptr;
}

ZA_TableLoadResult ZA_MonsterDataTable::LoadFromBytes(std::span<const uint8_t> bytes) {
  ZA_TableLoadResult result;
  result.complete = za_table::ReadRows(bytes, [&](const ZA_TableRow& row) {
    std::unique_ptr<ZA_MonsterData> d = CreateByTypeName(row.typeName);
    if (!d) {
      ++result.skipped;
    } else if (!d->LoadBody(row.body.data(), row.body.size())) {
      ++result.refused;
    } else {
      Append(std::move(d));
      ++result.added;
    }
  });
  return result;
}

ZA_TableLoadResult ZA_MonsterDataTable::LoadFromArchive(const char* entryName) {
  uint32_t size = 0;
  const uint8_t* data = entryName ? GetAdvArchive()->FindEntryData(entryName, &size) : nullptr;
  if (!data) {
    ZA_TableLoadResult none;
    none.complete = false;
    return none;
  }
  return LoadFromBytes(std::span<const uint8_t>(data, size));
}

ZA_TableLoadResult ZA_MonsterDataTable::LoadFromFile(const std::string& hostPath) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(hostPath, bytes)) {
    ZA_TableLoadResult none;
    none.complete = false;
    return none;
  }
  return LoadFromBytes(bytes);
}

bool ZA_MonsterDataTable::SaveToFile(const std::string& hostPath) const {
  std::vector<uint8_t> bytes = SaveToBytes();
  return plat::AtomicWriteFile(hostPath, bytes.data(), bytes.size());
}

int32_t ZA_MonsterDataTable::ImportText(std::string_view text) {
  int32_t added = 0;
  ZA_TextColumns lines(text, "\r\n");
  lines.SetQuotes(false);
  std::string_view line;
  while (lines.NextTokenRef(line)) {
    ZA_TextColumns columns(line, "\t");
    std::string typeName = columns.NextToken(za_columns::kShortText);
    if (typeName.empty() || typeName[0] == ';') continue;
    std::unique_ptr<ZA_MonsterData> d = CreateByTypeName(typeName);
    if (!d) continue;
    d->ImportTextRow(columns.Rest());
    Append(std::move(d));
    ++added;
  }
  return added;
}
