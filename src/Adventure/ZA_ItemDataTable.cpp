// The item definition table: lookups, the kinds by type name, loading and
// saving the table format and importing the text form.
#include "Adventure/ZA_ItemDataTable.h"

#include "Adventure/ZA_TextColumns.h"
#include "platform/File.h"

// A negative index and an index at or beyond Count() both give null. The pointer stays owned by
// the table.
ZA_ItemData* ZA_ItemDataTable::GetAt(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

// A linear scan in table order, so the first of several definitions with the same name wins. It
// can dereference each entry because Append never stores null.
ZA_ItemData* ZA_ItemDataTable::FindByName(std::string_view name) const {
  for (const auto& d : entries_)
    if (d->name == name) return d.get();
  return nullptr;
}

// A null definition is dropped without a word. This is what keeps every entry non-null for GetAt
// and FindByName.
void ZA_ItemDataTable::Append(std::unique_ptr<ZA_ItemData> definition) {
  if (definition) entries_.push_back(std::move(definition));
}

// These names match what each class's GetTypeName returns, so a saved row comes back as the same
// kind. An unknown name gives null, and the caller skips the row.
std::unique_ptr<ZA_ItemData> ZA_ItemDataTable::CreateByTypeName(std::string_view t) {
  if (t == "Weapon") return std::make_unique<ZA_WeaponData>();
  if (t == "Projectile") return std::make_unique<ZA_ProjectileData>();
  if (t == "MonkWeapon") return std::make_unique<ZA_MonkWeaponData>();
  if (t == "TwoHandedWeapon") return std::make_unique<ZA_TwoHandedWeaponData>();
  if (t == "Staff") return std::make_unique<ZA_StaffData>();
  if (t == "Armor") return std::make_unique<ZA_ArmorData>();
  if (t == "Item") return std::make_unique<ZA_ItemData>();
  if (t == "Potion") return std::make_unique<ZA_PotionData>();
  if (t == "Drugs") return std::make_unique<ZA_DrugsData>();
  if (t == "Money") return std::make_unique<ZA_MoneyData>();
  return nullptr;
}

// The first callback picks the kind from each row's type name. The second takes each definition
// once it is filled.
ZA_TableLoadResult ZA_ItemDataTable::LoadFromBytes(std::span<const uint8_t> bytes) {
  return za_table::LoadRows(
      bytes, [](const ZA_TableRow& row) { return CreateByTypeName(row.typeName); },
      [this](auto definition) { Append(std::move(definition)); });
}

ZA_TableLoadResult ZA_ItemDataTable::LoadFromArchive(const char* entryName) {
  return za_table::LoadArchiveEntry(entryName, [this](std::span<const uint8_t> bytes) { return LoadFromBytes(bytes); });
}

ZA_TableLoadResult ZA_ItemDataTable::LoadFromFile(const std::string& hostPath) {
  return za_table::LoadFile(hostPath, [this](std::span<const uint8_t> bytes) { return LoadFromBytes(bytes); });
}

// The entries are written in table order, each by its own Store.
std::vector<uint8_t> ZA_ItemDataTable::SaveToBytes() const { return za_table::WriteTable(entries_); }

bool ZA_ItemDataTable::SaveToFile(const std::string& hostPath) const { return za_table::SaveFile(hostPath, SaveToBytes()); }

// "_" separates the columns. The first column is the key passed to CreateByTypeName, exactly as a
// table row's type name is.
int32_t ZA_ItemDataTable::ImportText(std::string_view text) {
  return za_table::ImportTextRows(
      text, "_", [](const std::string& key) { return CreateByTypeName(key); },
      [this](auto definition) { Append(std::move(definition)); });
}
