/*
 * Reads the u16 icon and the time level byte; level 0 clears it.
 */
#include "packet/SSpelled.h"

IMPLEMENT_SERVER_PCK(SSpelled)

void SSpelled::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  icon = reader.ReadU16();
  timeLevel = reader.ReadU8();
}
