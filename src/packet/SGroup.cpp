/*
 * Reads the type; only an invitation carries a name string.
 */
#include "packet/SGroup.h"

IMPLEMENT_SERVER_PCK(SGroup)

void SGroup::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  groupType = reader.ReadU8();
  if (groupType == kInvitation) reader.ReadString8(name);
}
