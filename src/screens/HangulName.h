#pragma once
// What a new character's name may be made of: complete Hangul syllables and
// the Hangul letters that are not one of the 14 basic consonants or the 10
// basic vowels, two bytes each, nothing else. The table of accepted codes is
// generated at build time from the system's CP949 converter.
#include <cstddef>
#include <cstdint>

namespace hangul_name {

constexpr uint32_t kFirstCode = 0x8141;
constexpr uint32_t kLastCode = 0xC8FE;
constexpr size_t kTableBytes = (kLastCode - kFirstCode + 1 + 7) / 8;
// One bit per code from kFirstCode on, lowest bit first.
extern const uint8_t kAcceptedBits[kTableBytes];

// Whether the table holds the code (false outside the range).
bool IsTableCode(uint32_t code);
// One of the 14 basic consonant or 10 basic vowel letters.
bool IsBasicLetter(uint32_t code);
// The whole check of a name of n bytes: an even length of at least 2, and
// every pair a lead byte of the edition's code page followed by a code the
// table holds that is not a basic letter.
bool IsAcceptedName(const char* name, size_t n);

}  // namespace hangul_name
