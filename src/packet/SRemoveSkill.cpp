/*
 * Reads the single byte naming the skill slot that becomes empty.
 */
#include "packet/SRemoveSkill.h"

IMPLEMENT_SERVER_PCK(SRemoveSkill)

void SRemoveSkill::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = reader.ReadU8();
}
