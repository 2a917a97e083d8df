#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

class ZA_ByteWriter {
 public:
  // Writes into a fixed buffer of room bytes.
  ZA_ByteWriter(uint8_t* buffer, size_t room) : buffer_(buffer), room_(buffer ? room : 0) {}
  explicit ZA_ByteWriter(std::span<uint8_t> buffer) : ZA_ByteWriter(buffer.data(), buffer.size()) {}
  // Appends to a vector, which may grow to at most room bytes in all.
  ZA_ByteWriter(std::vector<uint8_t>& sink, size_t room) : sink_(&sink), room_(room) {}

  void PutByte(uint8_t value);
  void PutWord(uint16_t value);
  void Put3Bytes(uint32_t value);
  void PutDword(uint32_t value);
  // One length byte and the bytes; a text longer than 255 bytes is cut to
  // 255 at a character boundary.
  void PutString8(std::string_view text);
  // A 24-bit length and the bytes; a longer text fails the writer.
  void PutString24(std::string_view bytes);
  void PutBytes(const void* bytes, size_t count);

  bool Ok() const { return ok_; }
  // For a record that cannot be written as it stands.
  void Fail() { ok_ = false; }
  size_t Size() const { return size_; }

 private:
  uint8_t* Reserve(size_t count);

  uint8_t* buffer_ = nullptr;
  std::vector<uint8_t>* sink_ = nullptr;
  size_t room_ = 0;
  size_t size_ = 0;
  bool ok_ = true;
};

class ZA_ByteReader {
 public:
  ZA_ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
  explicit ZA_ByteReader(std::span<const uint8_t> data) : ZA_ByteReader(data.data(), data.size()) {}

  // After a failure every read gives 0 or nothing and the position stays.
  uint8_t GetByte();
  uint16_t GetWord();
  uint32_t Get3Bytes();
  uint32_t GetDword();
  int32_t GetInt32() { return static_cast<int32_t>(GetDword()); }
  // One length byte and that many bytes.
  std::string GetString8();
  // count bytes in place; empty and failed when fewer remain.
  std::string_view GetBytes(size_t count);

  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }

 private:
  const uint8_t* Take(size_t count);

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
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
