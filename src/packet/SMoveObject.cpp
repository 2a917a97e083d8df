/*
 * Reads the moving object's id, its starting cell, then its direction.
 */
#include "packet/SMoveObject.h"

IMPLEMENT_SERVER_PCK(SMoveObject)

void SMoveObject::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  objectId = reader.ReadU32();
  x = reader.ReadU16();
  y = reader.ReadU16();
  direction = reader.ReadU8();
}
