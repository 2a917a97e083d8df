#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// One row of map cells of the current map.
class SMapPart : public server_pck {
  DECLARE_SERVER_PCK(SMapPart)

  int16_t row = 0;
  pck_block cells;  // three u16 per column, left to right
};
