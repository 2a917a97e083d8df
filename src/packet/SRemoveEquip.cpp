/*
 * Reads the emptied slot from one byte into the wider u16 field.
 */
#include "packet/SRemoveEquip.h"

IMPLEMENT_SERVER_PCK(SRemoveEquip)

void SRemoveEquip::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = reader.ReadU8();
}
