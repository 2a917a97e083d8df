#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// An inventory slot (1 to 60) becomes empty.
class SRemoveInventory : public server_pck {
  DECLARE_SERVER_PCK(SRemoveInventory)

  uint8_t slot = 0;
};
