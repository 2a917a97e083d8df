#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// An echo: a complete client packet to send back unchanged.
class SBounce : public server_pck {
  DECLARE_SERVER_PCK(SBounce)

  uint32_t length = 0;  // the bytes present (at most the length field)
  const uint8_t* packet = nullptr;
};
