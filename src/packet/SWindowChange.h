#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The side panel switches to page 0 to 4.
class SWindowChange : public server_pck {
  DECLARE_SERVER_PCK(SWindowChange)

  int8_t page = 0;
};
