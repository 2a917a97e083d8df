/*
 * Packs and unpacks the little-endian fields of record bodies. The raw Put functions write at a
 * pointer and return how far they advanced; the Get functions read at a pointer. The writer's
 * string methods first reserve room and then run the raw packers on the reserved bytes, and
 * StoreBody and LoadBody wrap a buffer in a cursor, run the virtual Store or Load and turn a
 * failed cursor into an empty result.
 */
#include "Adventure/ZA_Storable.h"

#include <cstring>

#include "platform/CodePage.h"

size_t ZA_PutByte(uint8_t value, uint8_t* dest) {
  dest[0] = value;
  return 1;
}

size_t ZA_PutWord(uint16_t value, uint8_t* dest) {
  StoreLE16(dest, value);
  return 2;
}

size_t ZA_Put3Bytes(uint32_t value, uint8_t* dest) {
  StoreLE24(dest, value);
  return 3;
}

size_t ZA_PutDword(uint32_t value, uint8_t* dest) {
  StoreLE32(dest, value);
  return 4;
}

size_t ZA_PutString8(const void* source, uint8_t length, uint8_t* dest) {
  dest[0] = length;
  // A zero length copies nothing, so the result is just the length byte, 1.
  if (length) std::memcpy(dest + 1, source, length);
  return size_t{length} + 1;
}

size_t ZA_PutString24(const void* source, uint32_t length, uint8_t* dest) {
  // Masking keeps the stored length and the copied count equal: 0x1000005 stores 5, copies 5 bytes
  // and returns 8.
  length &= 0xFFFFFF;
  StoreLE24(dest, length);
  if (length) std::memcpy(dest + 3, source, length);
  return size_t{length} + 3;
}

uint8_t ZA_GetByte(const uint8_t* source) { return source[0]; }
uint16_t ZA_GetWord(const uint8_t* source) { return LoadLE16(source); }
uint32_t ZA_Get3Bytes(const uint8_t* source) { return LoadLE24(source); }
uint32_t ZA_GetDword(const uint8_t* source) { return LoadLE32(source); }

std::string_view ZA_CutText(std::string_view text, size_t maxBytes) { return plat::CutText(text, maxBytes); }

void ZA_ByteWriter::PutString8(std::string_view text) {
  // The cut comes first so the size fits the length byte; when Reserve gives no pointer nothing is
  // written.
  text = ZA_CutText(text, 255);
  if (uint8_t* at = Reserve(text.size() + 1)) ZA_PutString8(text.data(), static_cast<uint8_t>(text.size()), at);
}

void ZA_ByteWriter::PutString24(std::string_view bytes) {
  // Refused here because ZA_PutString24 would mask the length and write fewer bytes than were
  // reserved.
  if (bytes.size() > 0xFFFFFF) {
    Fail();
    return;
  }
  if (uint8_t* at = Reserve(bytes.size() + 3)) ZA_PutString24(bytes.data(), static_cast<uint32_t>(bytes.size()), at);
}

std::string ZA_ByteReader::GetString8() {
  size_t length = GetByte();
  // A length byte read past the end reads 0, so the string is empty.
  return std::string(GetBytes(length));
}

std::string_view ZA_ByteReader::GetBytes(size_t count) {
  const uint8_t* at = Take(count);
  if (!at) return {};
  return {reinterpret_cast<const char*>(at), count};
}

std::optional<size_t> ZA_IStorable::StoreBody(uint8_t* buffer, size_t room) const {
  ZA_ByteWriter out(buffer, room);
  Store(out);
  if (!out.Ok()) return std::nullopt;
  return out.Size();
}

std::optional<size_t> ZA_IStorable::LoadBody(const uint8_t* body, size_t length) {
  ZA_ByteReader in(body, length);
  Load(in);
  if (!in.Ok()) return std::nullopt;
  // The position counts only the bytes Load consumed, so bytes after the record in length are not
  // an error.
  return in.Position();
}
