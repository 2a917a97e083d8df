/*
 * LeBody appends little-endian integers byte by byte, building each wider width from narrower
 * calls, and every setter returns the body so that calls chain. AdventureTableWriter collects
 * rows, and Bytes() writes them through a LeBody: the count, then per row the name length, the
 * name, a zero byte, the body length and the body.
 */
#include "support/formats/AdventureTableWriter.h"

LeBody& LeBody::U8(uint8_t v) {
  bytes_.push_back(v);
  return *this;
}

// Low byte first, so 0x1234 is written as 34 12.
LeBody& LeBody::U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }

// Only the low three bytes are kept, so 0xABCDEF gives EF CD AB.
LeBody& LeBody::U24(uint32_t v) { return U16(static_cast<uint16_t>(v)).U8(static_cast<uint8_t>(v >> 16)); }

LeBody& LeBody::U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }

LeBody& LeBody::Str8(std::string_view text) {
  U8(static_cast<uint8_t>(text.size()));
  return Raw(text);
}

LeBody& LeBody::Raw(std::string_view bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

LeBody& LeBody::Append(const LeBody& other) {
  bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
  return *this;
}

AdventureTableWriter& AdventureTableWriter::Add(std::string typeName, std::vector<uint8_t> body) {
  return Add(Row{std::move(typeName), std::move(body), std::nullopt, std::nullopt});
}

AdventureTableWriter& AdventureTableWriter::Add(Row row) {
  rows_.push_back(std::move(row));
  return *this;
}

AdventureTableWriter& AdventureTableWriter::Count(int32_t count) {
  count_ = count;
  return *this;
}

std::vector<uint8_t> AdventureTableWriter::Bytes() const {
  LeBody out;
  out.I32(count_.value_or(static_cast<int32_t>(rows_.size())));
  for (const Row& r : rows_) {
    // The default L counts the zero byte, so "abc" gives 4; an override changes only this number,
    // never the name or zero byte written after it.
    out.I32(r.nameLength.value_or(static_cast<int32_t>(r.typeName.size() + 1)));
    out.Raw(r.typeName).U8(0);
    out.I32(r.bodyLength.value_or(static_cast<int32_t>(r.body.size())));
    out.Raw(std::string_view(reinterpret_cast<const char*>(r.body.data()), r.body.size()));
  }
  return out.Bytes();
}
