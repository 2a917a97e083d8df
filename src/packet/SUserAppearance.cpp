#include "packet/SUserAppearance.h"

IMPLEMENT_SERVER_PCK(SUserAppearance)

void SUserAppearance::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  objectId = reader.ReadU32();
  direction = static_cast<uint8_t>(reader.ReadU8());
  look1 = static_cast<uint8_t>(reader.ReadU8());
  look2 = static_cast<uint8_t>(reader.ReadU8());
}
