#include "packet/SActionDelay.h"

IMPLEMENT_SERVER_PCK(SActionDelay)

void SActionDelay::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  book = static_cast<uint8_t>(reader.ReadU8());
  slot = static_cast<uint8_t>(reader.ReadU8());
  seconds = reader.ReadU32();
}
