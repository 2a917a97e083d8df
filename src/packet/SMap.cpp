/*
 * Reads the corner and size bytes, then asks for width × height × 6 cell bytes, computed in 32
 * bits; e.g. 10 by 2 asks for 120.
 */
#include "packet/SMap.h"

IMPLEMENT_SERVER_PCK(SMap)

void SMap::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  x0 = reader.ReadU8();
  y0 = reader.ReadU8();
  width = reader.ReadU8();
  height = reader.ReadU8();
  pck_block block = reader.ReadBlock(uint32_t{width} * height * kCellBytes);
  cells = block.data;
  cellBytes = block.length;
}
