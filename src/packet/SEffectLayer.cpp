#include "packet/SEffectLayer.h"

IMPLEMENT_SERVER_PCK(SEffectLayer)

void SEffectLayer::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  targetId = reader.ReadU32();
  if (targetId != 0) sourceId = reader.ReadU32();
  targetEffect = static_cast<uint16_t>(reader.ReadU16());
  if (targetId != 0) sourceEffect = static_cast<uint16_t>(reader.ReadU16());
  speed = static_cast<uint16_t>(reader.ReadU16());
  if (targetId == 0) {
    cellX = static_cast<uint16_t>(reader.ReadU16());
    cellY = static_cast<uint16_t>(reader.ReadU16());
  } else {
    cellX = 0;
    cellY = 0;
  }
}
