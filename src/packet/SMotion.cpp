/*
 * Decodes an object id, a motion byte and a u16 duration.
 */
#include "packet/SMotion.h"

IMPLEMENT_SERVER_PCK(SMotion)

void SMotion::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  objectId = reader.ReadU32();
  motion = reader.ReadU8();
  duration = reader.ReadU16();
}
