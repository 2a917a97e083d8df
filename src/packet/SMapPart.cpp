#include "packet/SMapPart.h"

IMPLEMENT_SERVER_PCK(SMapPart)

void SMapPart::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  row = static_cast<int16_t>(reader.ReadU16());
  cells = reader.ReadRest();
}
