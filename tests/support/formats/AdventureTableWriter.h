#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writers of the adventure's definition-table container and of little-endian
// record bodies, written field by field on their own (not with the program's
// packers), so that tests check the program against the format itself.

// A little-endian record body.
class LeBody {
 public:
  LeBody& U8(uint8_t v);
  LeBody& U16(uint16_t v);
  LeBody& U24(uint32_t v);
  LeBody& U32(uint32_t v);
  LeBody& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  // One length byte and the bytes (the text must be at most 255 bytes).
  LeBody& Str8(std::string_view text);
  LeBody& Raw(std::string_view bytes);
  LeBody& Append(const LeBody& other);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

// "bi_item.daz" and its kin: i32 row count, then per row i32 L, the type
// name with its zero byte (L bytes), i32 R and the R body bytes. Every
// length can be overridden, to write damaged tables.
class AdventureTableWriter {
 public:
  struct Row {
    std::string typeName;
    std::vector<uint8_t> body;
    std::optional<int32_t> nameLength;  // L as written; default name + 1
    std::optional<int32_t> bodyLength;  // R as written; default body size
  };

  AdventureTableWriter& Add(std::string typeName, std::vector<uint8_t> body);
  AdventureTableWriter& Add(Row row);
  // The count as written; default the number of rows.
  AdventureTableWriter& Count(int32_t count);
  std::vector<uint8_t> Bytes() const;

 private:
  std::vector<Row> rows_;
  std::optional<int32_t> count_;
};
