#include "packet/SRemoveSkill.h"

IMPLEMENT_SERVER_PCK(SRemoveSkill)

void SRemoveSkill::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = static_cast<uint8_t>(reader.ReadU8());
}
