/*
 * Reads a signed row number; all remaining bytes become the row's cells.
 */
#include "packet/SMapPart.h"

IMPLEMENT_SERVER_PCK(SMapPart)

void SMapPart::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  row = reader.ReadI16();
  cells = reader.ReadRest();
}
