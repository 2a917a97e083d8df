#include "packet/SBlockInput.h"

IMPLEMENT_SERVER_PCK(SBlockInput)

void SBlockInput::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  mode = static_cast<uint8_t>(reader.ReadU8());
  if (mode == kLock) byte2 = static_cast<uint8_t>(reader.ReadU8());
}
