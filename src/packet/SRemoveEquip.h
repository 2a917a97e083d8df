#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// An equipment slot (1-based) becomes empty.
class SRemoveEquip : public server_pck {
  DECLARE_SERVER_PCK(SRemoveEquip)

  uint16_t slot = 0;
};
