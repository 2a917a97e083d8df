// The name check of character creation.
#include "screens/HangulName.h"

#include "platform/CodePage.h"

namespace hangul_name {
namespace {
constexpr uint16_t kHangulBasicLetters[24] = {
    0xA4A1, 0xA4A4, 0xA4A7, 0xA4A9, 0xA4B1, 0xA4B2, 0xA4B5, 0xA4B7, 0xA4B8, 0xA4BA, 0xA4BB, 0xA4BC,  // consonants
    0xA4BD, 0xA4BE, 0xA4BF, 0xA4C1, 0xA4C3, 0xA4C5, 0xA4C7, 0xA4CB, 0xA4CC, 0xA4D0, 0xA4D1, 0xA4D3,  // .. vowels
};

// Reads the two bytes at i and i+1 as one code, lead byte high and trail byte low: bytes 0xB0 0xA1
// give 0xB0A1. The caller must leave i+1 inside the name; IsAcceptedName's even length does.
uint32_t HangulPairCode(const char* name, size_t i) {
  return uint32_t{static_cast<uint8_t>(name[i])} << 8 | static_cast<uint8_t>(name[i + 1]);
}
}  // namespace

bool IsTableCode(uint32_t code) {
  if (code < kFirstCode || code > kLastCode) return false;
  const uint32_t i = code - kFirstCode;
  // Bit i of the table sits in byte i/8 at bit i%8, lowest first. For code kFirstCode+10, i is 10,
  // so the bit is bit 2 of byte 1.
  return (kAcceptedBits[i / 8] >> (i % 8)) & 1;
}

bool IsBasicLetter(uint32_t code) {
  for (uint16_t letter : kHangulBasicLetters)
    if (code == letter) return true;
  return false;
}

bool IsAcceptedName(const char* name, size_t n) {
  // An odd length is refused before the loop, so no pair read reaches past n.
  if (!name || n < 2 || n % 2 != 0) return false;
  for (size_t i = 0; i < n; i += 2) {
    if (!plat::IsLeadByte(name[i])) return false;
    const uint32_t code = HangulPairCode(name, i);
    // The basic-letter test comes first, so a code that the table holds is still refused when it
    // is one of the 24 letters.
    if (IsBasicLetter(code) || !IsTableCode(code)) return false;
  }
  return true;
}

}  // namespace hangul_name
