/*
 * Reads say kind, speaker object id, then a u8-length text with its length.
 */
#include "packet/SSay.h"

IMPLEMENT_SERVER_PCK(SSay)

void SSay::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  sayKind = reader.ReadU8();
  objectId = reader.ReadU32();
  textLength = reader.ReadString8(text);
}
