#include "packet/SMoveObject.h"

IMPLEMENT_SERVER_PCK(SMoveObject)

void SMoveObject::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  objectId = reader.ReadU32();
  x = static_cast<uint16_t>(reader.ReadU16());
  y = static_cast<uint16_t>(reader.ReadU16());
  direction = static_cast<uint8_t>(reader.ReadU8());
}
