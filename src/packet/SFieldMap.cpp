/*
 * Reads the name, a declared count and two bytes, then complete destination records;
 * SpecialServerFlag adds two bytes to each record.
 */
#include "packet/SFieldMap.h"

#include "core/SpecialServerFlag.h"

IMPLEMENT_SERVER_PCK(SFieldMap)

void SFieldMap::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  nameLength = reader.ReadString8(name);
  // The count is a single byte, so at most 255 records fit the 256 slots.
  uint32_t declared = reader.ReadU8();
  value2 = reader.ReadU8();
  value3 = reader.ReadU8();
  count = 0;
  while (count < declared && !reader.Overrun()) {
    Destination d;
    d.pointX = reader.ReadU16();
    d.pointY = reader.ReadU16();
    d.name = reader.ReadBlock8();
    d.valueA = reader.ReadU16();
    d.valueB = reader.ReadU16();
    d.cellX = reader.ReadU16();
    d.cellY = reader.ReadU16();
    if (SpecialServerFlag) {
      d.extra1 = reader.ReadU8();
      d.extra2 = reader.ReadU8();
    }
    // A record cut short by the end of the payload is dropped.
    if (reader.Overrun()) break;
    destinations[count++] = d;
  }
}
