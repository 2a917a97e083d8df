#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "Adventure/ZA_Storable.h"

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
  std::vector<uint8_t> rows;
  ZA_ByteWriter rowOut(rows, std::numeric_limits<size_t>::max());
  int32_t written = 0;
  for (const auto& d : definitions)
    if (WriteRow(rowOut, d->GetTypeName(), *d)) ++written;
  std::vector<uint8_t> bytes;
  ZA_ByteWriter out(bytes, 4);
  WriteCount(out, written);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}
}  // namespace za_table
