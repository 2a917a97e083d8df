#include "packet/SFieldMap.h"

IMPLEMENT_SERVER_PCK(SFieldMap)

void SFieldMap::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  nameLength = reader.ReadString8(name);
  uint32_t declared = reader.ReadU8();
  value2 = reader.ReadU8();
  value3 = reader.ReadU8();
  count = 0;
  while (count < declared && !reader.Overrun()) {
    Destination d;
    d.pointX = static_cast<int32_t>(reader.ReadU16());
    d.pointY = static_cast<int32_t>(reader.ReadU16());
    d.name = reader.ReadBlock8();
    d.valueA = static_cast<uint16_t>(reader.ReadU16());
    d.valueB = static_cast<uint16_t>(reader.ReadU16());
    d.cellX = static_cast<int32_t>(reader.ReadU16());
    d.cellY = static_cast<int32_t>(reader.ReadU16());
    if (serverFlag_) {
      d.extra1 = static_cast<uint8_t>(reader.ReadU8());
      d.extra2 = static_cast<uint8_t>(reader.ReadU8());
    }
    if (reader.Overrun()) break;
    destinations[count++] = d;
  }
}
