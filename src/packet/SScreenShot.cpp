/*
 * Reads the one-byte number that selects the full-screen picture to show.
 */
#include "packet/SScreenShot.h"

IMPLEMENT_SERVER_PCK(SScreenShot)

void SScreenShot::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  picture = reader.ReadU8();
}
