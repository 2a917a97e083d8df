#pragma once
// The server's patch packets (0x40): the file header and the data blocks,
// with the block checksum worked out bit by bit as the shift register the
// client's table form stands for, so that tests never check the client's
// CRC against itself.
#include <cstdint>
#include <string>
#include <vector>

#include "support/formats/PacketWriter.h"

namespace patch_writer {

// Each bit of a byte enters at the bottom; the polynomial 0x1021 is applied
// when a one leaves the top.
inline uint16_t ReferenceCrc16(const std::vector<uint8_t>& data) {
  uint32_t reg = 0;
  for (uint8_t b : data)
    for (int bit = 7; bit >= 0; --bit) {
      const bool top = reg & 0x8000;
      reg = ((reg << 1) | ((b >> bit) & 1)) & 0xFFFF;
      if (top) reg ^= 0x1021;
    }
  return static_cast<uint16_t>(reg);
}

// The header: the name in its 16-byte field, the size, the block count and
// the downloader's location.
inline std::vector<uint8_t> Header(const std::string& name, uint32_t size, uint32_t count,
                                   const std::string& location = "") {
  std::string padded = name;
  padded.resize(16, '\0');
  return PacketWriter(0x40).U16(0xFFFF).Raw(padded).U32(size).U16(count).Str8(location).Bytes();
}

// A data block; damaged flips one bit of its checksum.
inline std::vector<uint8_t> Block(uint16_t index, const std::vector<uint8_t>& data, bool damaged = false,
                                  const std::string& status = "") {
  const uint16_t crc = static_cast<uint16_t>(ReferenceCrc16(data) ^ (damaged ? 0x0100 : 0));
  return PacketWriter(0x40)
      .U16(index)
      .U16(crc)
      .U16(static_cast<uint32_t>(data.size()))
      .Raw(std::string(data.begin(), data.end()))
      .Str8(status)
      .Bytes();
}

}  // namespace patch_writer
