/*
 * Reads the single byte naming the spell slot that becomes empty.
 */
#include "packet/SRemoveSpell.h"

IMPLEMENT_SERVER_PCK(SRemoveSpell)

void SRemoveSpell::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = reader.ReadU8();
}
