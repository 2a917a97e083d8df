#include "packet/SAddSkill.h"

IMPLEMENT_SERVER_PCK(SAddSkill)

void SAddSkill::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = static_cast<uint8_t>(reader.ReadU8());
  icon = static_cast<uint16_t>(reader.ReadU16());
  nameLength = reader.ReadString8(name);
}
