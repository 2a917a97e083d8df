#include "packet/SDamageEffect.h"

IMPLEMENT_SERVER_PCK(SDamageEffect)

void SDamageEffect::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  objectId = reader.ReadU32();
  byte2 = static_cast<uint8_t>(reader.ReadU8());
  healthPercent = static_cast<int8_t>(reader.ReadU8());
  sound = static_cast<int8_t>(reader.ReadU8());
}
