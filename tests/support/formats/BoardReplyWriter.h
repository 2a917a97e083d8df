#pragma once
// Server board replies (0x31) for tests and tools, in the packet writer's
// style: the reply type, then the body's fields big-endian, texts as str8.
#include <cstdint>
#include <string>
#include <vector>

#include "support/formats/PacketWriter.h"

class BoardReplyWriter {
 public:
  struct Board {
    uint16_t number;
    std::string name;
  };
  struct Row {
    uint16_t number;
    std::string author;
    std::string title;
    uint8_t highlight = 0;
    uint8_t month = 12;
    uint8_t day = 15;
  };

  // Type 1.
  static std::vector<uint8_t> BoardList(const std::string& title, const std::vector<Board>& boards) {
    PacketWriter w(0x31);
    w.U8(1).Str8(title).U8(static_cast<uint32_t>(boards.size()));
    for (const Board& b : boards) w.U16(b.number).Str8(b.name);
    return w;
  }
  // Type 2 (type 4 with mail = true): close flag, list number, title, rows.
  static std::vector<uint8_t> List(uint16_t list, const std::vector<Row>& rows, uint8_t closeFlag = 1,
                                   const std::string& title = "Board", bool mail = false) {
    PacketWriter w(0x31);
    w.U8(mail ? 4 : 2).U8(closeFlag).U16(list).Str8(title).U8(static_cast<uint32_t>(rows.size()));
    for (const Row& r : rows) w.U8(r.highlight).U16(r.number).Str8(r.author).U8(r.month).U8(r.day).Str8(r.title);
    return w;
  }
  // Rows numbered from first down to last, authored "a<n>", titled "t<n>".
  static std::vector<Row> Rows(int first, int last) {
    std::vector<Row> rows;
    for (int n = first; n >= last; --n)
      rows.push_back(Row{static_cast<uint16_t>(n), "a" + std::to_string(n), "t" + std::to_string(n)});
    return rows;
  }
  // Type 3 (type 5 with mail = true).
  static std::vector<uint8_t> Item(uint16_t number, const std::string& author = "someone",
                                   const std::string& title = "title", const std::string& content = "content",
                                   bool mail = false, uint8_t newer = 1) {
    PacketWriter w(0x31);
    w.U8(mail ? 5 : 3).U8(newer).U8(0).U16(number).Str8(author).U8(12).U8(15).Str8(title).Str16(content);
    return w;
  }
  // Type 6.
  static std::vector<uint8_t> WriteResult(uint8_t result, const std::string& text) {
    return PacketWriter(0x31).U8(6).U8(result).Str8(text);
  }
  // Type 7.
  static std::vector<uint8_t> DeleteResult(const std::string& text, uint8_t first = 1) {
    return PacketWriter(0x31).U8(7).U8(first).Str8(text);
  }
  // Type 8.
  static std::vector<uint8_t> HighlightResult(uint8_t result) { return PacketWriter(0x31).U8(8).U8(result); }
  // Any other type with a body of raw bytes.
  static std::vector<uint8_t> Raw(uint8_t type, const std::vector<uint8_t>& body) {
    PacketWriter w(0x31);
    w.U8(type);
    for (uint8_t b : body) w.U8(b);
    return w;
  }
};
