/*
 * Keeps a pointer into the payload for the u16-prefixed server list.
 */
#include "packet/SMulti.h"

IMPLEMENT_SERVER_PCK(SMulti)

void SMulti::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  pck_block block = reader.ReadBlock16();
  data = block.data;
  length = block.length;
}
