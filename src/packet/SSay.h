#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Speech over an object.
class SSay : public server_pck {
  DECLARE_SERVER_PCK(SSay)

  static constexpr uint8_t kNotLogged = 2;  // say kind that stays out of the chat log

  uint8_t sayKind = 0;
  uint32_t objectId = 0;
  uint32_t textLength = 0;
  uint8_t text[256] = {};
};
