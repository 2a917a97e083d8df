/*
 * Reads the object id and an unnamed byte, then two signed bytes, so 0xFF arrives as -1.
 */
#include "packet/SDamageEffect.h"

IMPLEMENT_SERVER_PCK(SDamageEffect)

void SDamageEffect::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  objectId = reader.ReadU32();
  byte2 = reader.ReadU8();
  healthPercent = reader.ReadI8();
  sound = reader.ReadI8();
}
