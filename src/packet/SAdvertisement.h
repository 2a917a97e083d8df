#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// A notice that the application keeps.
class SAdvertisement : public server_pck {
  DECLARE_SERVER_PCK(SAdvertisement)

  uint32_t length = 0;  // the bytes present (at most the length field)
  const uint8_t* data = nullptr;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
};
