#include "packet/SAddInventory.h"

IMPLEMENT_SERVER_PCK(SAddInventory)

void SAddInventory::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  slot = static_cast<uint8_t>(reader.ReadU8());
  picture = static_cast<uint16_t>(reader.ReadU16());
  nameLength = reader.ReadString8(name);
  count = reader.ReadU32();
  stackFlag = static_cast<uint8_t>(reader.ReadU8());
  maxValue = reader.ReadU32();
  currentValue = reader.ReadU32();
}
