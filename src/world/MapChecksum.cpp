// The map checksum step.
#include "world/MapChecksum.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 256> MakeTable() {
  std::array<uint16_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    // The index byte enters at the top and runs through eight MSB-first steps: for i 1, 0x0100
    // reaches bit 15 after seven shifts and the eighth gives 0x1021.
    uint32_t crc = i << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    table[i] = static_cast<uint16_t>(crc);
  }
  return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x1021 && kTable[2] == 0x2042);

}  // namespace

uint16_t Crc16Step(uint8_t byte, uint16_t crc) {
  return static_cast<uint16_t>(kTable[crc >> 8] ^ (crc << 8) ^ byte);
}

// 0x1234 becomes 0x3412.
void SwapBytes16(uint16_t& value) { value = static_cast<uint16_t>((value >> 8) | (value << 8)); }
