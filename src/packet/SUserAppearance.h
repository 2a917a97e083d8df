/*
 * Declares the player's own map object: a u32 id, a direction and two look bytes, which Read fills
 * in that order.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The player's own map object.
class SUserAppearance : public server_pck {
  DECLARE_SERVER_PCK(SUserAppearance)

  uint32_t objectId = 0;
  uint8_t direction = 0;
  uint8_t look1 = 0;
  uint8_t look2 = 0;
};
