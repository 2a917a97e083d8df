// The skill and spell definition tables: rows by procedure key, loading and
// saving the table format and importing the authoring text.
#include "Adventure/ZA_ActionDataTable.h"


#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_TextColumns.h"
#include "platform/File.h"

namespace {
// The longest key a row may have: the key buffer holds 256 bytes with the
// zero.
constexpr int32_t kActionKeyFrameLimit = 256;
}  // namespace

// The procedure is looked up by key in the current rules context. An unknown key yields null, and
// every caller then skips the row. The key becomes the row's procKey.
template <class Row>
std::unique_ptr<Row> ZA_ActionDataTableOf<Row>::CreateRow(std::string_view key) {
  ZA_ActionProc* proc = ZA_AdventureRules::FindProcedure(key);
  if (!proc) return nullptr;
  return std::make_unique<Row>(proc, key);
}

template <class Row>
ZA_TableLoadResult ZA_ActionDataTableOf<Row>::LoadFromBytes(std::span<const uint8_t> bytes) {
  return za_table::LoadRows(
      bytes,
      [](const ZA_TableRow& row) {
        // A key frame of 256 or more returns an empty pointer, so the row is skipped rather than
        // built from a key the buffer cannot hold.
        return row.typeNameFrame >= kActionKeyFrameLimit ? std::unique_ptr<Row>() : CreateRow(row.typeName);
      },
      [this](std::unique_ptr<Row> r) { Append(std::move(r)); });
}

template <class Row>
ZA_TableLoadResult ZA_ActionDataTableOf<Row>::LoadFromArchive(const char* entryName) {
  return za_table::LoadArchiveEntry(entryName, [this](std::span<const uint8_t> bytes) { return LoadFromBytes(bytes); });
}

template <class Row>
ZA_TableLoadResult ZA_ActionDataTableOf<Row>::LoadFromFile(const std::string& hostPath) {
  return za_table::LoadFile(hostPath, [this](std::span<const uint8_t> bytes) { return LoadFromBytes(bytes); });
}

template <class Row>
std::vector<uint8_t> ZA_ActionDataTableOf<Row>::SaveToBytes() const {
  // Rows are keyed by procKey, not by name, so reloading finds each row's procedure again.
  return za_table::WriteTable(rows_, [](const auto& r) -> std::string_view { return r->procKey; });
}

template <class Row>
bool ZA_ActionDataTableOf<Row>::SaveToFile(const std::string& hostPath) const {
  return za_table::SaveFile(hostPath, SaveToBytes());
}

template <class Row>
int32_t ZA_ActionDataTableOf<Row>::ImportText(std::string_view text) {
  // Each line's key goes through CreateRow, and Append ignores the null returned for an unknown
  // key, so such lines add nothing.
  return za_table::ImportTextRows(
      text, "\t", [](const std::string& key) { return CreateRow(key); },
      [this](std::unique_ptr<Row> r) { Append(std::move(r)); });
}

template <class Row>
int32_t ZA_ActionDataTableOf<Row>::ImportTextFile(const std::string& hostPath) {
  std::vector<uint8_t> bytes;
  // An unreadable file returns 0 without touching the rows.
  if (!plat::ReadWholeFile(hostPath, bytes)) return 0;
  return ImportText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// These match the extern template declarations, so the members of both tables are compiled only
// here.
template class ZA_ActionDataTableOf<ZA_SkillData>;
template class ZA_ActionDataTableOf<ZA_SpellData>;

bool ZA_SpellDataTable::FindNameByProcKey(std::string_view key, std::string& name) const {
  // A linear scan in table order; the first match wins.
  for (const auto& r : rows_)
    if (r->procKey == key) {
      name = r->name;
      return true;
    }
  return false;
}
