#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Answer to the player's own walk request.
class SMove : public server_pck {
  DECLARE_SERVER_PCK(SMove)

  static constexpr uint8_t kNoStep = 4;  // direction: the server only states the position

  uint8_t direction = 0;
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t value4 = 0;
  uint16_t value5 = 0;
  uint8_t value6 = 0;
};
