#include "packet/SSpelled.h"

IMPLEMENT_SERVER_PCK(SSpelled)

void SSpelled::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  icon = static_cast<uint16_t>(reader.ReadU16());
  timeLevel = static_cast<uint8_t>(reader.ReadU8());
}
