/*
 * Holds the two level-up bytes that SLevelPoint::Read fills, in that order.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Level-up points.
class SLevelPoint : public server_pck {
  DECLARE_SERVER_PCK(SLevelPoint)

  uint8_t levelUpFlag = 0;
  uint8_t levelUpPoints = 0;
};
