#include "Adventure/ZA_Storable.h"

#include <cstring>

#include "platform/CodePage.h"

size_t ZA_PutByte(uint8_t value, uint8_t* dest) {
  dest[0] = value;
  return 1;
}

size_t ZA_PutWord(uint16_t value, uint8_t* dest) {
  dest[0] = static_cast<uint8_t>(value);
  dest[1] = static_cast<uint8_t>(value >> 8);
  return 2;
}

size_t ZA_Put3Bytes(uint32_t value, uint8_t* dest) {
  dest[0] = static_cast<uint8_t>(value);
  dest[1] = static_cast<uint8_t>(value >> 8);
  dest[2] = static_cast<uint8_t>(value >> 16);
  return 3;
}

size_t ZA_PutDword(uint32_t value, uint8_t* dest) {
  ZA_PutWord(static_cast<uint16_t>(value), dest);
  ZA_PutWord(static_cast<uint16_t>(value >> 16), dest + 2);
  return 4;
}

size_t ZA_PutString8(const void* source, uint8_t length, uint8_t* dest) {
  dest[0] = length;
  if (length) std::memcpy(dest + 1, source, length);
  return size_t{length} + 1;
}

size_t ZA_PutString24(const void* source, uint32_t length, uint8_t* dest) {
  length &= 0xFFFFFF;
  ZA_Put3Bytes(length, dest);
  if (length) std::memcpy(dest + 3, source, length);
  return size_t{length} + 3;
}

uint8_t ZA_GetByte(const uint8_t* source) { return source[0]; }

uint16_t ZA_GetWord(const uint8_t* source) { return static_cast<uint16_t>(source[0] | (source[1] << 8)); }

uint32_t ZA_Get3Bytes(const uint8_t* source) {
  return uint32_t{source[0]} | (uint32_t{source[1]} << 8) | (uint32_t{source[2]} << 16);
}

uint32_t ZA_GetDword(const uint8_t* source) {
  return uint32_t{ZA_GetWord(source)} | (uint32_t{ZA_GetWord(source + 2)} << 16);
}

std::string_view ZA_CutText(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = 0;
  while (end < text.size()) {
    size_t n = plat::CharLength(text, end);
    if (end + n > maxBytes) break;
    end += n;
  }
  return text.substr(0, end);
}

uint8_t* ZA_ByteWriter::Reserve(size_t count) {
  if (!ok_ || count > room_ - size_) {
    ok_ = false;
    return nullptr;
  }
  uint8_t* at;
  if (sink_) {
    size_t base = sink_->size();
    sink_->resize(base + count);
    at = sink_->data() + base;
  } else {
    at = buffer_ + size_;
  }
  size_ += count;
  return at;
}

void ZA_ByteWriter::PutByte(uint8_t value) {
  if (uint8_t* at = Reserve(1)) ZA_PutByte(value, at);
}

void ZA_ByteWriter::PutWord(uint16_t value) {
  if (uint8_t* at = Reserve(2)) ZA_PutWord(value, at);
}

void ZA_ByteWriter::Put3Bytes(uint32_t value) {
  if (uint8_t* at = Reserve(3)) ZA_Put3Bytes(value, at);
}

void ZA_ByteWriter::PutDword(uint32_t value) {
  if (uint8_t* at = Reserve(4)) ZA_PutDword(value, at);
}

void ZA_ByteWriter::PutString8(std::string_view text) {
  text = ZA_CutText(text, 255);
  if (uint8_t* at = Reserve(text.size() + 1)) ZA_PutString8(text.data(), static_cast<uint8_t>(text.size()), at);
}

void ZA_ByteWriter::PutString24(std::string_view bytes) {
  if (bytes.size() > 0xFFFFFF) {
    ok_ = false;
    return;
  }
  if (uint8_t* at = Reserve(bytes.size() + 3)) ZA_PutString24(bytes.data(), static_cast<uint32_t>(bytes.size()), at);
}

void ZA_ByteWriter::PutBytes(const void* bytes, size_t count) {
  if (uint8_t* at = Reserve(count); at && count) std::memcpy(at, bytes, count);
}

const uint8_t* ZA_ByteReader::Take(size_t count) {
  if (!ok_ || count > size_ - pos_) {
    ok_ = false;
    return nullptr;
  }
  const uint8_t* at = data_ + pos_;
  pos_ += count;
  return at;
}

uint8_t ZA_ByteReader::GetByte() {
  const uint8_t* at = Take(1);
  return at ? ZA_GetByte(at) : 0;
}

uint16_t ZA_ByteReader::GetWord() {
  const uint8_t* at = Take(2);
  return at ? ZA_GetWord(at) : 0;
}

uint32_t ZA_ByteReader::Get3Bytes() {
  const uint8_t* at = Take(3);
  return at ? ZA_Get3Bytes(at) : 0;
}

uint32_t ZA_ByteReader::GetDword() {
  const uint8_t* at = Take(4);
  return at ? ZA_GetDword(at) : 0;
}

std::string ZA_ByteReader::GetString8() {
  size_t length = GetByte();
  std::string_view bytes = GetBytes(length);
  return std::string(bytes);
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
  return in.Position();
}
