/*
 * Carries one inventory item as SAddInventory::Read fills it; name holds the text, and nameLength
 * holds the count ReadString8 returned for it.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// An item into an inventory slot (1 to 60).
class SAddInventory : public server_pck {
  DECLARE_SERVER_PCK(SAddInventory)

  uint8_t slot = 0;
  uint16_t picture = 0;
  uint32_t nameLength = 0;
  uint8_t name[256] = {};
  uint32_t count = 0;
  uint8_t stackFlag = 0;
  uint32_t maxValue = 0;
  uint32_t currentValue = 0;
};
