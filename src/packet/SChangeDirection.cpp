/*
 * Reads a u32 object id and one direction byte, five bytes after the opcode.
 */
#include "packet/SChangeDirection.h"

IMPLEMENT_SERVER_PCK(SChangeDirection)

void SChangeDirection::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  objectId = reader.ReadU32();
  direction = reader.ReadU8();
}
