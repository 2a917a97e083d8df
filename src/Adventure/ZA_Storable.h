#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteCursor.h"

// Little-endian record bodies of the adventure's definition tables and save
// file. The raw packers write or read at a position without any check; every
// record goes through ZA_ByteWriter and ZA_ByteReader, which check the room or
// the remaining bytes first. A write past the room or a read past the end sets
// a sticky failure (and writes or reads nothing), so a record body that is cut
// short, or whose lengths lie, is refused by the caller instead of overrunning.

size_t ZA_PutByte(uint8_t value, uint8_t* dest);
size_t ZA_PutWord(uint16_t value, uint8_t* dest);
size_t ZA_Put3Bytes(uint32_t value, uint8_t* dest);  // the low 24 bits
size_t ZA_PutDword(uint32_t value, uint8_t* dest);
size_t ZA_PutString8(const void* source, uint8_t length, uint8_t* dest);
size_t ZA_PutString24(const void* source, uint32_t length, uint8_t* dest);

uint8_t ZA_GetByte(const uint8_t* source);
uint16_t ZA_GetWord(const uint8_t* source);
uint32_t ZA_Get3Bytes(const uint8_t* source);
uint32_t ZA_GetDword(const uint8_t* source);

// The longest prefix of text of at most maxBytes bytes that does not end
// inside a double-byte character.
std::string_view ZA_CutText(std::string_view text, size_t maxBytes);

// The little-endian faces of the bounded cursor (core/ByteCursor.h).
class ZA_ByteWriter : public ByteWriter<ByteOrder::kLittle> {
 public:
  // (buffer, room) writes into a fixed buffer; (vector, room) appends to a
  // vector, which may grow by at most room bytes.
  using ByteWriter::ByteWriter;

  void PutByte(uint8_t value) { PutU8(value); }
  void PutWord(uint16_t value) { PutU16(value); }
  void Put3Bytes(uint32_t value) { PutU24(value); }
  void PutDword(uint32_t value) { PutU32(value); }
  // One length byte and the bytes; a text longer than 255 bytes is cut to
  // 255 at a character boundary.
  void PutString8(std::string_view text);
  // A 24-bit length and the bytes; a longer text fails the writer.
  void PutString24(std::string_view bytes);
};

class ZA_ByteReader : public ByteReader<ByteOrder::kLittle> {
 public:
  using ByteReader::ByteReader;

  // After a failure every read gives 0 or nothing and the position stays.
  uint8_t GetByte() { return ReadU8(); }
  uint16_t GetWord() { return ReadU16(); }
  uint32_t Get3Bytes() { return ReadU24(); }
  uint32_t GetDword() { return ReadU32(); }
  int32_t GetInt32() { return ReadI32(); }
  // One length byte and that many bytes.
  std::string GetString8();
  // count bytes in place; empty and failed when fewer remain.
  std::string_view GetBytes(size_t count);
};

// Every record of the world model that goes into a definition table or the
// save file. A class's body is its parent's body followed by its own fields;
// the defaults write and read nothing.
class ZA_IStorable {
 public:
  virtual ~ZA_IStorable() = default;
  virtual void Store(ZA_ByteWriter& out) const { (void)out; }
  virtual void Load(ZA_ByteReader& in) { (void)in; }

  // The bytes written, or nothing when the body does not fit.
  std::optional<size_t> StoreBody(uint8_t* buffer, size_t room) const;
  // The bytes read, or nothing when the body is shorter than the record.
  std::optional<size_t> LoadBody(const uint8_t* body, size_t length);
};
