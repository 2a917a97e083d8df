/*
 * Holds one filled equipment slot as SAddEquip::Read fills it: slot, picture, a counted name and
 * two u32 values.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// An equipment slot (1-based) is filled.
class SAddEquip : public server_pck {
  DECLARE_SERVER_PCK(SAddEquip)

  uint16_t slot = 0;
  uint16_t picture = 0;
  uint32_t nameLength = 0;
  uint8_t name[256] = {};
  uint32_t maxValue = 0;
  uint32_t currentValue = 0;
};
