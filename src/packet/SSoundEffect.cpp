/*
 * Reads number from one byte, so it never exceeds 255.
 */
#include "packet/SSoundEffect.h"

IMPLEMENT_SERVER_PCK(SSoundEffect)

void SSoundEffect::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  number = reader.ReadU8();
}
