#include "packet/SSpellDelayCancel.h"

IMPLEMENT_SERVER_PCK(SSpellDelayCancel)

void SSpellDelayCancel::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  (void)reader;
}
