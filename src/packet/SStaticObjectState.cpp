#include "packet/SStaticObjectState.h"

IMPLEMENT_SERVER_PCK(SStaticObjectState)

void SStaticObjectState::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  uint32_t declared = reader.ReadU8();
  count = 0;
  while (count < declared && reader.Require(4)) {
    Record& r = records[count++];
    r.x = static_cast<uint8_t>(reader.ReadU8());
    r.y = static_cast<uint8_t>(reader.ReadU8());
    r.state = static_cast<uint8_t>(reader.ReadU8());
    r.number = static_cast<uint8_t>(reader.ReadU8());
  }
}
