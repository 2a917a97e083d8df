#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// A timed effect on the player; level 0 removes its icon.
class SSpelled : public server_pck {
  DECLARE_SERVER_PCK(SSpelled)

  uint16_t icon = 0;
  uint8_t timeLevel = 0;
};
