/*
 * Reads a one-byte record count, then four-byte records of x, y, state and number.
 */
#include "packet/SStaticObjectState.h"

IMPLEMENT_SERVER_PCK(SStaticObjectState)

void SStaticObjectState::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  uint32_t declared = reader.ReadU8();
  count = 0;
  // Require(4) stops before a partial record, so count holds only whole records; at most 255 of
  // the 256 slots are used.
  while (count < declared && reader.Require(4)) {
    Record& r = records[count++];
    r.x = reader.ReadU8();
    r.y = reader.ReadU8();
    r.state = reader.ReadU8();
    r.number = reader.ReadU8();
  }
}
