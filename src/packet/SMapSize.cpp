/*
 * Reads nine bytes after the opcode: map number, size, flags, one byte and a three-byte value.
 */
#include "packet/SMapSize.h"

IMPLEMENT_SERVER_PCK(SMapSize)

void SMapSize::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  mapNumber = reader.ReadU16();
  width = reader.ReadU8();
  height = reader.ReadU8();
  mapFlags = reader.ReadU8();
  byte5 = reader.ReadU8();
  value6 = reader.ReadU24();
}
