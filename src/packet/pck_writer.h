#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ByteCursor.h"

// The packets this program composes for the other side of the link (the
// local server's messages, the world model's updates): the big-endian face of
// the bounded writer, mirroring pck_reader. PutU8, PutU16, PutI32, PutBytes,
// ... come from the cursor; a field that does not fit fails the writer,
// sticky, and writes nothing. Nothing is written after the last field.
class pck_writer : public ByteWriter<ByteOrder::kBig> {
  using Cursor = ByteWriter<ByteOrder::kBig>;

 public:
  pck_writer(uint8_t* buffer, uint32_t capacity) : Cursor(buffer, capacity) {}
  template <size_t N>
  explicit pck_writer(uint8_t (&buffer)[N]) : Cursor(buffer, N) {}
  // Appends to sink, which may grow by at most capacity bytes.
  pck_writer(std::vector<uint8_t>& sink, uint32_t capacity) : Cursor(sink, capacity) {}

  // A u8 (u16) length and the code-page bytes of text, without terminator.
  // A longer text is cut to 255 (65535) bytes on a character boundary.
  void PutString8(std::string_view text);
  void PutString16(std::string_view text);
  // A u8 (u16) length and bytes that cannot be cut; longer ones fail.
  void PutBlock8(const void* bytes, size_t n);
  void PutBlock16(const void* bytes, size_t n);

  uint32_t Length() const { return static_cast<uint32_t>(Size()); }
};
