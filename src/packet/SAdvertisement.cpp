/*
 * Reads a ReadBlock16 block, kept by pointer into the payload, then two u16 values and one byte.
 */
#include "packet/SAdvertisement.h"

IMPLEMENT_SERVER_PCK(SAdvertisement)

void SAdvertisement::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  pck_block block = reader.ReadBlock16();
  data = block.data;
  length = block.length;
  value1 = reader.ReadU16();
  value2 = reader.ReadU16();
  value3 = reader.ReadU8();
}
