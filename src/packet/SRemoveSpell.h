#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// A spell slot (1 to 72) becomes empty.
class SRemoveSpell : public server_pck {
  DECLARE_SERVER_PCK(SRemoveSpell)

  uint8_t slot = 0;
};
