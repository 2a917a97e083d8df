/*
 * Reads the player's cell as two u16 values, x then y.
 */
#include "packet/SUserPosition.h"

IMPLEMENT_SERVER_PCK(SUserPosition)

void SUserPosition::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  x = reader.ReadU16();
  y = reader.ReadU16();
}
