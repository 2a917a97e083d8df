#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The waiting time of a spell (book 0) or skill (book 1).
class SActionDelay : public server_pck {
  DECLARE_SERVER_PCK(SActionDelay)

  uint8_t book = 0;
  uint8_t slot = 0;
  uint32_t seconds = 0;
};
