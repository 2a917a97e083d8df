#include "packet/SScreenShot.h"

IMPLEMENT_SERVER_PCK(SScreenShot)

void SScreenShot::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  picture = static_cast<uint8_t>(reader.ReadU8());
}
