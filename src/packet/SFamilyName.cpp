/*
 * Reads the whole packet as one string and keeps its length.
 */
#include "packet/SFamilyName.h"

IMPLEMENT_SERVER_PCK(SFamilyName)

void SFamilyName::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  textLength = reader.ReadString8(text);
}
