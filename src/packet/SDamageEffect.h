#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Health bar and hit sound of an object.
class SDamageEffect : public server_pck {
  DECLARE_SERVER_PCK(SDamageEffect)

  uint32_t objectId = 0;
  uint8_t byte2 = 0;
  int8_t healthPercent = 0;  // 0 to 100 shows a bar; other values none
  int8_t sound = 0;          // -1 plays nothing
};
