// The server data tables' rows and fields, and the reader of a table body.
#include "panes/MetaTable.h"

#include <cstring>

#include "core/ByteCursor.h"

void MetaField::Assign(const void* data, int32_t length) {
  // A null pointer or a negative length both give an empty field, so the copy below never reads
  // from data.
  if (length < 0 || !data) length = 0;
  // The vector holds one byte more than the length, all zero to start: for length 3 it holds 4
  // bytes, the last stays 0, and Length() gives back 3.
  bytes_.assign(static_cast<size_t>(length) + 1, '\0');
  if (length > 0) std::memcpy(bytes_.data(), data, static_cast<size_t>(length));
}

int32_t MetaRow::GetFieldLength(int32_t i) const {
  // An out-of-range index and an empty field both give 0; compare with GetFieldCount to tell them
  // apart.
  if (i < 0 || i >= GetFieldCount()) return 0;
  return fields_[static_cast<size_t>(i)].Length();
}

const char* MetaRow::GetField(int32_t i) const {
  if (i < 0 || i >= GetFieldCount()) return nullptr;
  return fields_[static_cast<size_t>(i)].Data();
}

uint32_t MetaRow::SetField(uint32_t i, const void* data, int32_t length) {
  if (i >= kMaxFields) return i;
  if (i >= fields_.size()) fields_.resize(static_cast<size_t>(i) + 1);
  fields_[i].Assign(data, length);
  return i;
}

void MetaRow::SetFieldCount(uint32_t n) { fields_.resize(n < kMaxFields ? n : kMaxFields); }

MetaRow* MetaTable::GetRow(int32_t i) const {
  if (i < 0 || static_cast<uint32_t>(i) >= GetRowCount()) return nullptr;
  return rows_[static_cast<size_t>(i)].get();
}

bool MetaTable::FirstRow(uint32_t& cursor) const {
  cursor = 0;
  return !rows_.empty();
}

MetaRow* MetaTable::NextRow(uint32_t& cursor) const {
  // Null slots, which come from AppendRow with a null row, are stepped over; the cursor ends just
  // past the row it returns.
  while (cursor < rows_.size()) {
    MetaRow* row = rows_[cursor++].get();
    if (row) return row;
  }
  // With no row left, the cursor rests at the count, so every later call returns null at once.
  cursor = GetRowCount();
  return nullptr;
}

std::unique_ptr<MetaTable> ParseMetaTableBody(const uint8_t* data, size_t size) {
  BEReader in(data, size);
  auto table = std::make_unique<MetaTable>();
  const uint32_t rows = in.ReadU16();
  // The loop stops at the first read failure; the Failed check after it then throws the partial
  // table away.
  for (uint32_t r = 0; r < rows && in.Ok(); ++r) {
    const uint8_t keyLength = in.ReadU8();
    const uint8_t* key = in.Take(keyLength);
    const uint32_t fields = in.ReadU16();
    // Every field takes at least its two length bytes: a count that cannot
    // fit is refused before the row reserves room for it.
    if (!in.Require(static_cast<size_t>(fields) * 2)) break;
    std::unique_ptr<MetaRow> row;
    // Fields under an empty key are still read below, only to move the reader past them; no row is
    // built for them.
    if (keyLength > 0) {
      row = std::make_unique<MetaRow>(key, keyLength);
      row->SetFieldCount(fields);
    }
    for (uint32_t f = 0; f < fields && in.Ok(); ++f) {
      const uint16_t length = in.ReadU16();
      const uint8_t* bytes = in.Take(length);
      // bytes is null only when the length ran past the body, which also fails the reader.
      if (row && bytes) row->SetField(f, bytes, length);
    }
    // A row whose fields ran past the end is not appended.
    if (row && in.Ok()) table->AppendRow(std::move(row));
  }
  if (in.Failed()) return nullptr;
  return table;
}
