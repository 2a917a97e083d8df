#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/ZA_Storable.h"
#include "Adventure/ZA_TextColumns.h"

// The container of the adventure's definition tables ("bi_item.daz",
// "bi_skill.daz", "bi_spell.daz", "bi_mon.daz"), little-endian:
//   i32 row count N, then N rows of
//   i32 L, L bytes of type name (its terminating zero the last of them),
//   i32 R, R bytes of record body.
// The files are data, so every count and length is checked before use.

struct ZA_TableRow {
  std::string_view typeName;  // up to its zero byte
  int32_t typeNameFrame = 0;  // L, the framed length with the zero
  std::span<const uint8_t> body;
};

struct ZA_TableLoadResult {
  int32_t added = 0;    // definitions appended
  int32_t skipped = 0;  // rows of a type name that makes nothing
  int32_t refused = 0;  // rows whose body is shorter than their kind needs
  // False when the count or a length was negative, beyond its limit or
  // beyond the end of the bytes: the rows after it cannot be found, so
  // loading stopped there (rows before it stay loaded).
  bool complete = true;
};

namespace za_table {
constexpr int32_t kMaxTypeNameBytes = 260;  // with its zero
constexpr int32_t kMaxBodyBytes = 4096;

// Calls onRow for each row in order; false when the framing broke.
bool ReadRows(std::span<const uint8_t> bytes, const std::function<void(const ZA_TableRow&)>& onRow);

// The row count, in front of the rows.
void WriteCount(ZA_ByteWriter& out, int32_t count);
// Stores the record's body into a body-sized buffer and appends the row;
// false, with nothing appended, when the body does not fit.
bool WriteRow(ZA_ByteWriter& out, std::string_view typeName, const ZA_IStorable& record);

// A whole table of owned definitions (each with GetTypeName). The count goes
// in front of the rows actually written, so that a body that could not be
// stored never leaves the count lying.
template <class Definitions>
std::vector<uint8_t> WriteTable(const Definitions& definitions) {
  return WriteTable(definitions, [](const auto& d) -> std::string_view { return d->GetTypeName(); });
}

// The same with the row key asked of keyOf (a definition -> its key).
template <class Definitions, class KeyOf>
std::vector<uint8_t> WriteTable(const Definitions& definitions, KeyOf keyOf) {
  std::vector<uint8_t> rows;
  ZA_ByteWriter rowOut(rows, std::numeric_limits<size_t>::max());
  int32_t written = 0;
  for (const auto& d : definitions)
    if (WriteRow(rowOut, keyOf(d), *d)) ++written;
  std::vector<uint8_t> bytes;
  // Room for the rows up front: growing a 4-byte vector by the rows' insert
  // draws a false array-bounds warning from g++ 12 at -O3.
  bytes.reserve(4 + rows.size());
  ZA_ByteWriter out(bytes, 4);
  WriteCount(out, written);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}

// Reads the rows into definitions: make turns a row into a new definition
// (null: a type that makes nothing), whose body is then loaded; append takes
// each definition that loaded.
template <class Make, class Append>
ZA_TableLoadResult LoadRows(std::span<const uint8_t> bytes, Make make, Append append) {
  ZA_TableLoadResult result;
  result.complete = ReadRows(bytes, [&](const ZA_TableRow& row) {
    auto d = make(row);
    if (!d) {
      ++result.skipped;
    } else if (!d->LoadBody(row.body.data(), row.body.size())) {
      ++result.refused;
    } else {
      append(std::move(d));
      ++result.added;
    }
  });
  return result;
}

// The bytes of an entry of the adventure archive; false when there is no
// archive, no name or no such entry.
bool ArchiveEntryBytes(const char* entryName, std::span<const uint8_t>& bytes);
// A host file's bytes; false when it cannot be read.
bool ReadFileBytes(const std::string& hostPath, std::vector<uint8_t>& bytes);
// Written whole or not at all; false when the write failed.
bool SaveFile(const std::string& hostPath, const std::vector<uint8_t>& bytes);

// A table loaded from an archive entry or a host file through loadBytes
// (bytes -> result); incomplete with nothing added when there are no bytes.
template <class LoadBytes>
ZA_TableLoadResult LoadArchiveEntry(const char* entryName, LoadBytes loadBytes) {
  std::span<const uint8_t> bytes;
  if (!ArchiveEntryBytes(entryName, bytes)) return ZA_TableLoadResult{0, 0, 0, false};
  return loadBytes(bytes);
}

template <class LoadBytes>
ZA_TableLoadResult LoadFile(const std::string& hostPath, LoadBytes loadBytes) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(hostPath, bytes)) return ZA_TableLoadResult{0, 0, 0, false};
  return loadBytes(std::span<const uint8_t>(bytes));
}


// Imports text rows: one per line, the key first and the row's columns after
// it, split by separator; empty keys and ';' comments are passed over. make
// turns a key into a new definition (null: none), which reads the rest of its
// line; append takes it. Answers how many were added.
template <class Make, class Append>
int32_t ImportTextRows(std::string_view text, const char* separator, Make make, Append append) {
  int32_t added = 0;
  ZA_TextColumns lines(text, "\r\n");
  lines.SetQuotes(false);
  std::string_view line;
  while (lines.NextTokenRef(line)) {
    ZA_TextColumns columns(line, separator);
    std::string key = columns.NextToken(za_columns::kShortText);
    if (key.empty() || key[0] == ';') continue;
    auto d = make(key);
    if (!d) continue;
    d->ImportTextRow(columns.Rest());
    append(std::move(d));
    ++added;
  }
  return added;
}

}  // namespace za_table
