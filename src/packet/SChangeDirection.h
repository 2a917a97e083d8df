/*
 * Holds the turn that SChangeDirection::Read fills: which object turns and its new direction byte.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// An object turns.
class SChangeDirection : public server_pck {
  DECLARE_SERVER_PCK(SChangeDirection)

  uint32_t objectId = 0;
  uint8_t direction = 0;
};
