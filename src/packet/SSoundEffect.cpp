#include "packet/SSoundEffect.h"

IMPLEMENT_SERVER_PCK(SSoundEffect)

void SSoundEffect::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  number = static_cast<uint16_t>(reader.ReadU8());
}
