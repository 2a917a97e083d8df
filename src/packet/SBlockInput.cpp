/*
 * Reads the mode; only the lock mode carries a second byte.
 */
#include "packet/SBlockInput.h"

IMPLEMENT_SERVER_PCK(SBlockInput)

void SBlockInput::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  mode = reader.ReadU8();
  if (mode == kLock) byte2 = reader.ReadU8();
}
