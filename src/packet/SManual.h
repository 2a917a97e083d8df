#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Pages of the manufacture dialog: page kind 0 opens it, 1 carries one recipe.
class SManual : public server_pck {
  DECLARE_SERVER_PCK(SManual)

  static constexpr uint8_t kOpening = 0;
  static constexpr uint8_t kRecipe = 1;

  uint8_t value1 = 0;
  uint8_t itemSlot = 0;
  uint8_t pageKind = 0;
  uint16_t pageCount = 0;   // kind 0
  uint8_t pageNumber = 0;   // kind 1 from here on
  uint16_t picture = 0;
  pck_block name;
  pck_block description;
  pck_block ingredients;
  uint8_t lastByte = 0;
};
