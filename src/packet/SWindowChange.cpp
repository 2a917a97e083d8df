/*
 * Reads the side-panel page number from one signed byte.
 */
#include "packet/SWindowChange.h"

IMPLEMENT_SERVER_PCK(SWindowChange)

void SWindowChange::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  page = reader.ReadI8();
}
