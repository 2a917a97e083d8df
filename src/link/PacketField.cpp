#include "link/PacketField.h"

uint8_t PacketPutU8(uint8_t value, uint8_t* dst) {
  dst[0] = value;
  dst[1] = 0;
  return value;
}

uint16_t PacketPutU16(uint16_t value, uint8_t* dst) {
  dst[0] = static_cast<uint8_t>(value >> 8);
  dst[1] = static_cast<uint8_t>(value);
  dst[2] = 0;
  return value;
}

uint32_t PacketPutU24(uint32_t value, uint8_t* dst) {
  dst[0] = static_cast<uint8_t>(value >> 16);
  dst[1] = static_cast<uint8_t>(value >> 8);
  dst[2] = static_cast<uint8_t>(value);
  dst[3] = 0;
  return value;
}

uint32_t PacketPutU32(uint32_t value, uint8_t* dst) {
  dst[0] = static_cast<uint8_t>(value >> 24);
  dst[1] = static_cast<uint8_t>(value >> 16);
  dst[2] = static_cast<uint8_t>(value >> 8);
  dst[3] = static_cast<uint8_t>(value);
  dst[4] = 0;
  return value;
}
