/*
 * Keeps the echoed block by pointer into the payload, not as a copy.
 */
#include "packet/SBounce.h"

IMPLEMENT_SERVER_PCK(SBounce)

void SBounce::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  pck_block block = reader.ReadBlock16();
  packet = block.data;
  length = block.length;
}
