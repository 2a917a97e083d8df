/*
 * Reads an effect whose layout depends on the target id: a nonzero id gives 14 bytes with a source
 * id and effect, and zero gives 12 bytes ending in a cell.
 */
#include "packet/SEffectLayer.h"

IMPLEMENT_SERVER_PCK(SEffectLayer)

void SEffectLayer::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  targetId = reader.ReadU32();
  if (targetId != 0) sourceId = reader.ReadU32();
  targetEffect = reader.ReadU16();
  if (targetId != 0) sourceEffect = reader.ReadU16();
  speed = reader.ReadU16();
  if (targetId == 0) {
    cellX = reader.ReadU16();
    cellY = reader.ReadU16();
  } else {
    cellX = 0;
    cellY = 0;
  }
}
