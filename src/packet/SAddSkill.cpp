/*
 * Reads the slot byte, the u16 icon, then the name string.
 */
#include "packet/SAddSkill.h"

IMPLEMENT_SERVER_PCK(SAddSkill)

void SAddSkill::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = reader.ReadU8();
  icon = reader.ReadU16();
  nameLength = reader.ReadString8(name);
}
