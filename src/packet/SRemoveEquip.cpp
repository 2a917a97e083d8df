#include "packet/SRemoveEquip.h"

IMPLEMENT_SERVER_PCK(SRemoveEquip)

void SRemoveEquip::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = static_cast<uint16_t>(reader.ReadU8());
}
