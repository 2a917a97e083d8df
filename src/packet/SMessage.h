#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// A message text of a given type.
class SMessage : public server_pck {
  DECLARE_SERVER_PCK(SMessage)

  uint8_t messageType = 0;
  uint32_t length = 0;  // the text bytes present (at most the length field)
  const uint8_t* text = nullptr;
};
