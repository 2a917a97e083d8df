#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Doors and other static objects change state.
class SStaticObjectState : public server_pck {
  DECLARE_SERVER_PCK(SStaticObjectState)

  struct Record {
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t state = 0;   // 0: first state, else second
    uint8_t number = 0;  // the static object's number in its cell
  };

  uint32_t count = 0;  // complete records read
  Record records[256];
};
