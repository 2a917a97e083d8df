/*
 * Reads the player's object id, the facing direction and two look bytes.
 */
#include "packet/SUserAppearance.h"

IMPLEMENT_SERVER_PCK(SUserAppearance)

void SUserAppearance::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  objectId = reader.ReadU32();
  direction = reader.ReadU8();
  look1 = reader.ReadU8();
  look2 = reader.ReadU8();
}
