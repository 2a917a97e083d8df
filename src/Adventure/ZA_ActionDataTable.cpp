// The skill and spell definition tables: rows by procedure key, loading and
// saving the table format and importing the authoring text.
#include "Adventure/ZA_ActionDataTable.h"

#include <limits>

#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_TextColumns.h"
#include "core/FastFile.h"
#include "platform/File.h"

namespace {
// The longest key a row may have: the key buffer holds 256 bytes with the
// zero.
constexpr int32_t kActionKeyFrameLimit = 256;
}  // namespace

template <class Row>
std::unique_ptr<Row> ZA_ActionDataTableOf<Row>::CreateRow(std::string_view key) {
  ZA_ActionProc* proc = ZA_AdventureRules::FindProcedure(key);
  if (!proc) return nullptr;
  return std::make_unique<Row>(proc, key);
}

template <class Row>
ZA_TableLoadResult ZA_ActionDataTableOf<Row>::LoadFromBytes(std::span<const uint8_t> bytes) {
  ZA_TableLoadResult result;
  result.complete = za_table::ReadRows(bytes, [&](const ZA_TableRow& row) {
    std::unique_ptr<Row> r = row.typeNameFrame >= kActionKeyFrameLimit ? nullptr : CreateRow(row.typeName);
    if (!r) {
      ++result.skipped;
    } else if (!r->LoadBody(row.body.data(), row.body.size())) {
      ++result.refused;
    } else {
      Append(std::move(r));
      ++result.added;
    }
  });
  return result;
}

template <class Row>
ZA_TableLoadResult ZA_ActionDataTableOf<Row>::LoadFromArchive(const char* entryName) {
  uint32_t size = 0;
  FastFile* archive = GetAdvArchive();
  const uint8_t* data = entryName && archive ? archive->FindEntryData(entryName, &size) : nullptr;
  if (!data) {
    ZA_TableLoadResult none;
    none.complete = false;
    return none;
  }
  return LoadFromBytes(std::span<const uint8_t>(data, size));
}

template <class Row>
ZA_TableLoadResult ZA_ActionDataTableOf<Row>::LoadFromFile(const std::string& hostPath) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(hostPath, bytes)) {
    ZA_TableLoadResult none;
    none.complete = false;
    return none;
  }
  return LoadFromBytes(bytes);
}

template <class Row>
std::vector<uint8_t> ZA_ActionDataTableOf<Row>::SaveToBytes() const {
  std::vector<uint8_t> rows;
  ZA_ByteWriter rowOut(rows, std::numeric_limits<size_t>::max());
  int32_t written = 0;
  for (const auto& r : rows_)
    if (za_table::WriteRow(rowOut, r->procKey, *r)) ++written;
  std::vector<uint8_t> bytes;
  ZA_ByteWriter out(bytes, 4);
  za_table::WriteCount(out, written);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}

template <class Row>
bool ZA_ActionDataTableOf<Row>::SaveToFile(const std::string& hostPath) const {
  std::vector<uint8_t> bytes = SaveToBytes();
  return plat::AtomicWriteFile(hostPath, bytes.data(), bytes.size());
}

template <class Row>
int32_t ZA_ActionDataTableOf<Row>::ImportText(std::string_view text) {
  int32_t added = 0;
  ZA_TextColumns lines(text, "\r\n");
  lines.SetQuotes(false);
  std::string_view line;
  while (lines.NextTokenRef(line)) {
    ZA_TextColumns columns(line, "\t");
    std::string key = columns.NextToken(za_columns::kShortText);
    if (key.empty() || key[0] == ';') continue;
    std::unique_ptr<Row> r = CreateRow(key);
    if (!r) continue;
    r->ImportTextRow(columns.Rest());
    Append(std::move(r));
    ++added;
  }
  return added;
}

template <class Row>
int32_t ZA_ActionDataTableOf<Row>::ImportTextFile(const std::string& hostPath) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(hostPath, bytes)) return 0;
  return ImportText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

template class ZA_ActionDataTableOf<ZA_SkillData>;
template class ZA_ActionDataTableOf<ZA_SpellData>;

bool ZA_SpellDataTable::FindNameByProcKey(std::string_view key, std::string& name) const {
  for (const auto& r : rows_)
    if (r->procKey == key) {
      name = r->name;
      return true;
    }
  return false;
}
