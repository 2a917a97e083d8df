#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Number of users; nothing reads it.
class SNumUsers : public server_pck {
  DECLARE_SERVER_PCK(SNumUsers)

  uint16_t count = 0;
};
