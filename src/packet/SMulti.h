#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The server list.
class SMulti : public server_pck {
  DECLARE_SERVER_PCK(SMulti)

  uint32_t length = 0;  // the bytes present (at most the length field)
  const uint8_t* data = nullptr;
};
