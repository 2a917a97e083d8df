#include "packet/SMapSize.h"

IMPLEMENT_SERVER_PCK(SMapSize)

void SMapSize::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  mapNumber = static_cast<uint16_t>(reader.ReadU16());
  width = static_cast<uint8_t>(reader.ReadU8());
  height = static_cast<uint8_t>(reader.ReadU8());
  mapFlags = static_cast<uint8_t>(reader.ReadU8());
  byte5 = static_cast<uint8_t>(reader.ReadU8());
  value6 = reader.ReadU24();
}
