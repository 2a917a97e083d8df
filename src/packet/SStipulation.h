#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Terms before log-in: type 0 a value, type 1 the terms text.
class SStipulation : public server_pck {
  DECLARE_SERVER_PCK(SStipulation)

  uint8_t stipulationType = 0;
  uint32_t value = 0;   // type 0
  uint32_t length = 0;  // type 1: the text bytes present
  const uint8_t* text = nullptr;
};
