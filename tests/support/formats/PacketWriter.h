#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// Builds wire payloads for tests and tools: opcode first, fields big-endian,
// strings as a u8 length and the bytes. Written byte by byte on purpose, so
// it does not share code with the field helpers it helps to test.
class PacketWriter {
 public:
  explicit PacketWriter(uint8_t opcode) { bytes_.push_back(opcode); }

  PacketWriter& U8(uint32_t v) { return Put(v, 1); }
  PacketWriter& U16(uint32_t v) { return Put(v, 2); }
  PacketWriter& U24(uint32_t v) { return Put(v, 3); }
  PacketWriter& U32(uint32_t v) { return Put(v, 4); }
  PacketWriter& Raw(std::string_view b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  PacketWriter& Fill(size_t n, uint8_t v) {
    bytes_.insert(bytes_.end(), n, v);
    return *this;
  }
  // u8 length and the bytes.
  PacketWriter& Str8(std::string_view s) { return U8(static_cast<uint32_t>(s.size())).Raw(s); }
  // u16 length and the bytes.
  PacketWriter& Str16(std::string_view s) { return U16(static_cast<uint32_t>(s.size())).Raw(s); }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  operator std::vector<uint8_t>() const { return bytes_; }

 private:
  PacketWriter& Put(uint32_t v, int width) {
    for (int i = width - 1; i >= 0; --i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t> bytes_;
};
