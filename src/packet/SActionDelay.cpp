/*
 * Reads the book byte, the slot byte, then a u32 of seconds.
 */
#include "packet/SActionDelay.h"

IMPLEMENT_SERVER_PCK(SActionDelay)

void SActionDelay::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  book = reader.ReadU8();
  slot = reader.ReadU8();
  seconds = reader.ReadU32();
}
