/*
 * Declares the player's cell as u16 x and y, which Read fills in.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The player's own cell.
class SUserPosition : public server_pck {
  DECLARE_SERVER_PCK(SUserPosition)

  uint16_t x = 0;
  uint16_t y = 0;
};
