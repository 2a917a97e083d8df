/*
 * Appends or overwrites 16- and 32-bit values as little-endian bytes, low byte first; PutU32 of
 * 0x12345678 appends 78 56 34 12. The At forms write over bytes already present, so at + 2 or at +
 * 4 must not exceed the vector's size.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Little-endian field writers shared by the file-format writers.
namespace qvfmt {

inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void PutU16At(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void PutU32At(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace qvfmt
