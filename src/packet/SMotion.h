#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// An object plays a motion.
class SMotion : public server_pck {
  DECLARE_SERVER_PCK(SMotion)

  uint32_t objectId = 0;
  uint32_t motion = 0;
  uint16_t duration = 0;
};
