#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The field map with its destinations.
class SFieldMap : public server_pck {
  DECLARE_SERVER_PCK(SFieldMap)

  static constexpr uint32_t kMaxDestinations = 256;

  struct Destination {
    int32_t pointX = 0;  // position on the field map picture
    int32_t pointY = 0;
    pck_block name;      // by reference, not copied
    uint16_t valueA = 0;
    uint16_t valueB = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    uint8_t extra1 = 0;  // only while SpecialServerFlag is set
    uint8_t extra2 = 0;
  };

  uint32_t nameLength = 0;
  uint8_t name[256] = {};
  uint32_t count = 0;  // complete destinations read
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  Destination destinations[kMaxDestinations];
};
