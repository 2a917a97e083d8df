#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Trade between two players; the type selects the form.
class SExchange : public server_pck {
  DECLARE_SERVER_PCK(SExchange)

  uint8_t exchangeType = 0;
  uint32_t partnerId = 0;          // type 0
  uint8_t partnerName[256] = {};   // type 0
  uint8_t byte1 = 0;               // types 1 to 5
  uint8_t byte2 = 0;               // type 2
  uint16_t value = 0;              // type 2
  uint8_t text[256] = {};          // types 2, 4 and 5
  uint32_t amount = 0;             // type 3
};
