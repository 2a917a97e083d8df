// Action arguments: the target argument and how it reads a cast request.
#include "Adventure/ZA_ActionArg.h"

#include "packet/Packet.h"

void ZA_TargetActionArg::SetTarget(uint32_t id, uint16_t x, uint16_t y) {
  targetId_ = id;
  targetX_ = x;
  targetY_ = y;
}

bool ZA_TargetActionArg::ReadFromPacket(pck_reader& reader) {
  // The whole target or nothing: a cut request leaves the argument as made.
  if (!reader.Require(8)) return false;
  const uint32_t id = reader.ReadU32();
  const uint32_t x = reader.ReadU16();
  const uint32_t y = reader.ReadU16();
  SetTarget(id, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  return true;
}
