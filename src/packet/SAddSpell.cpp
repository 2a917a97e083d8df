/*
 * Reads the slot, icon and aim type, then two strings (name and prompt), and a final byte stored
 * in a u32 field.
 */
#include "packet/SAddSpell.h"

IMPLEMENT_SERVER_PCK(SAddSpell)

void SAddSpell::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = reader.ReadU8();
  icon = reader.ReadU16();
  spellType = reader.ReadU8();
  nameLength = reader.ReadString8(name);
  promptLength = reader.ReadString8(prompt);
  lastByte = reader.ReadU8();
}
