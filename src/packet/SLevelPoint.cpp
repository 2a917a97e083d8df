#include "packet/SLevelPoint.h"

IMPLEMENT_SERVER_PCK(SLevelPoint)

void SLevelPoint::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  levelUpFlag = static_cast<uint8_t>(reader.ReadU8());
  levelUpPoints = static_cast<uint8_t>(reader.ReadU8());
}
