/*
 * Reads the slot, picture and name, one skipped byte, then two u32 values.
 */
#include "packet/SAddEquip.h"

IMPLEMENT_SERVER_PCK(SAddEquip)

void SAddEquip::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = reader.ReadU8();
  picture = reader.ReadU16();
  nameLength = reader.ReadString8(name);
  // One byte between the name and maxValue is passed over unread.
  reader.Skip(1);
  maxValue = reader.ReadU32();
  currentValue = reader.ReadU32();
}
