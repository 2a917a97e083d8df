/*
 * Reads the slot byte, u16 picture, name, u32 count, stack flag byte and two u32 values.
 */
#include "packet/SAddInventory.h"

IMPLEMENT_SERVER_PCK(SAddInventory)

void SAddInventory::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = reader.ReadU8();
  picture = reader.ReadU16();
  // ReadString8 fills name, and its return value is kept as nameLength.
  nameLength = reader.ReadString8(name);
  count = reader.ReadU32();
  stackFlag = reader.ReadU8();
  maxValue = reader.ReadU32();
  currentValue = reader.ReadU32();
}
