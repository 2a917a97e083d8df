#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// One object leaves the view.
class SRemoveObjects : public server_pck {
  DECLARE_SERVER_PCK(SRemoveObjects)

  uint32_t objectId = 0;
};
