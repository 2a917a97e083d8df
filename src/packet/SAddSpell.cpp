#include "packet/SAddSpell.h"

IMPLEMENT_SERVER_PCK(SAddSpell)

void SAddSpell::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = static_cast<uint8_t>(reader.ReadU8());
  icon = static_cast<uint16_t>(reader.ReadU16());
  spellType = static_cast<uint8_t>(reader.ReadU8());
  nameLength = reader.ReadString8(name);
  promptLength = reader.ReadString8(prompt);
  lastByte = reader.ReadU8();
}
