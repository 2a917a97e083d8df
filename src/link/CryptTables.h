#pragma once
#include <array>
#include <cstdint>

// The values of payload scrambling that this client and every server it talks
// to must hold alike: the key in force until a server's greeting installs its
// own, the table in force until the greeting selects one, and the ten table
// formulas a greeting can select. The link and the tests' loopback peer both
// read them from here; docs/ARCHITECTURE.md states them for server writers.
namespace crypt_tables {

// Nine printable ASCII characters. The link's owner may pass another start key
// (a setting); this is its default.
inline constexpr std::array<uint8_t, 9> kDefaultKey = {'H', 'r', 'w', '7', 'L', 'i', 'n', 'k', '!'};

inline constexpr uint32_t kFormulaCount = 10;

// Byte value of entry i (0 to 255) under formula f (0 to 9); the table holds
// it in all four bytes of the entry. 0 for a formula number out of range.
constexpr uint8_t FormulaByte(uint32_t f, uint32_t i) {
  uint32_t v = 0;
  // clang-format off
  switch (f) {
    case 0: v = i * 27 + 7; break;
    case 1: v = i * i + 53; break;
    case 2: v = i ^ 0xA5; break;
    case 3: v = i * 61 + (i >> 3); break;
    case 4: v = 255 - i * 3; break;
    case 5: v = (i * 107) ^ (i >> 2); break;
    case 6: v = ((i << 3) | (i >> 5)) + 17; break;
    case 7: v = i * i * i + i; break;
    case 8: v = (i + 128) * 37; break;
    case 9: v = (i * 17) ^ 0xC3 ^ (i >> 4); break;
    default: return 0;
  }
  // clang-format on
  return static_cast<uint8_t>(v & 0xFF);
}

// Entry i of the default table: byte 0 (least significant) i * 29 + 7,
// byte 1 (i * 83 + 101) XOR 0x5A, byte 2 i * i * 3 + 11, byte 3 (i XOR 0x3C) * 13,
// each taken mod 256.
constexpr uint32_t DefaultTableEntry(uint32_t i) {
  const uint32_t b0 = (i * 29 + 7) & 0xFF;
  const uint32_t b1 = ((i * 83 + 101) ^ 0x5A) & 0xFF;
  const uint32_t b2 = (i * i * 3 + 11) & 0xFF;
  const uint32_t b3 = ((i ^ 0x3C) * 13) & 0xFF;
  return b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}

}  // namespace crypt_tables
