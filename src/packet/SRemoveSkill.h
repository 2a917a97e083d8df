#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// A skill slot (1 to 72) becomes empty.
class SRemoveSkill : public server_pck {
  DECLARE_SERVER_PCK(SRemoveSkill)

  uint8_t slot = 0;
};
