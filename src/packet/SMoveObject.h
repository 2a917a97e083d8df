#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Another object takes a step from (x, y).
class SMoveObject : public server_pck {
  DECLARE_SERVER_PCK(SMoveObject)

  uint32_t objectId = 0;
  uint16_t x = 0;
  uint16_t y = 0;
  uint8_t direction = 0;
};
