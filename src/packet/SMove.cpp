/*
 * Decodes the walk answer: direction byte, x, y, two u16 values, one byte.
 */
#include "packet/SMove.h"

IMPLEMENT_SERVER_PCK(SMove)

void SMove::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  direction = reader.ReadU8();
  x = reader.ReadU16();
  y = reader.ReadU16();
  value4 = reader.ReadU16();
  value5 = reader.ReadU16();
  value6 = reader.ReadU8();
}
