/*
 * Reads the single byte naming the inventory slot that becomes empty.
 */
#include "packet/SRemoveInventory.h"

IMPLEMENT_SERVER_PCK(SRemoveInventory)

void SRemoveInventory::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = reader.ReadU8();
}
