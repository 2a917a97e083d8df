/*
 * Reads two bytes after the opcode: the level-up flag and the points.
 */
#include "packet/SLevelPoint.h"

IMPLEMENT_SERVER_PCK(SLevelPoint)

void SLevelPoint::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  levelUpFlag = reader.ReadU8();
  levelUpPoints = reader.ReadU8();
}
