#include "link/PacketField.h"

// Each put writes its field, then the 0 that the next field overwrites.

uint8_t PacketPutU8(uint8_t value, uint8_t* dst) {
  dst[0] = value;
  dst[1] = 0;
  return value;
}

uint16_t PacketPutU16(uint16_t value, uint8_t* dst) {
  StoreBE16(dst, value);
  dst[2] = 0;
  return value;
}

uint32_t PacketPutU24(uint32_t value, uint8_t* dst) {
  StoreBE24(dst, value);
  dst[3] = 0;
  return value;
}

uint32_t PacketPutU32(uint32_t value, uint8_t* dst) {
  StoreBE32(dst, value);
  dst[4] = 0;
  return value;
}
