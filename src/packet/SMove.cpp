#include "packet/SMove.h"

IMPLEMENT_SERVER_PCK(SMove)

void SMove::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  direction = static_cast<uint8_t>(reader.ReadU8());
  x = static_cast<uint16_t>(reader.ReadU16());
  y = static_cast<uint16_t>(reader.ReadU16());
  value4 = static_cast<uint16_t>(reader.ReadU16());
  value5 = static_cast<uint16_t>(reader.ReadU16());
  value6 = static_cast<uint8_t>(reader.ReadU8());
}
