#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Timing check of the link.
class SCheckTime : public server_pck {
  DECLARE_SERVER_PCK(SCheckTime)

  uint32_t value = 0;
};
