#include "packet/SRequestPortrait.h"

IMPLEMENT_SERVER_PCK(SRequestPortrait)

void SRequestPortrait::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  (void)reader;
}
