#pragma once
#include <cstdint>

// Loads and stores of 16-, 24- and 32-bit fields in an explicit byte order.
// Every file format and packet goes through these (or through the bounded
// cursors of core/ByteCursor.h built on them); no struct is ever cast onto
// bytes. Header-only and without dependencies, so every layer may use it.

enum class ByteOrder { kLittle, kBig };

constexpr uint16_t LoadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
constexpr uint32_t LoadLE24(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
}
constexpr uint32_t LoadLE32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
constexpr uint16_t LoadBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
constexpr uint32_t LoadBE24(const uint8_t* p) {
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
}
constexpr uint32_t LoadBE32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The 24-bit stores write the three low bytes of value.
constexpr void StoreLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
constexpr void StoreLE24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
}
constexpr void StoreLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
constexpr void StoreBE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
constexpr void StoreBE24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 16);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v);
}
constexpr void StoreBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// The same, with the order as a parameter (for code written once for both).
template <ByteOrder O>
constexpr uint16_t Load16(const uint8_t* p) {
  return O == ByteOrder::kLittle ? LoadLE16(p) : LoadBE16(p);
}
template <ByteOrder O>
constexpr uint32_t Load24(const uint8_t* p) {
  return O == ByteOrder::kLittle ? LoadLE24(p) : LoadBE24(p);
}
template <ByteOrder O>
constexpr uint32_t Load32(const uint8_t* p) {
  return O == ByteOrder::kLittle ? LoadLE32(p) : LoadBE32(p);
}
template <ByteOrder O>
constexpr void Store16(uint8_t* p, uint16_t v) {
  if constexpr (O == ByteOrder::kLittle) StoreLE16(p, v); else StoreBE16(p, v);
}
template <ByteOrder O>
constexpr void Store24(uint8_t* p, uint32_t v) {
  if constexpr (O == ByteOrder::kLittle) StoreLE24(p, v); else StoreBE24(p, v);
}
template <ByteOrder O>
constexpr void Store32(uint8_t* p, uint32_t v) {
  if constexpr (O == ByteOrder::kLittle) StoreLE32(p, v); else StoreBE32(p, v);
}
