#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// An entry of the spell book (slots 1 to 72).
class SAddSpell : public server_pck {
  DECLARE_SERVER_PCK(SAddSpell)

  uint8_t slot = 0;
  uint16_t icon = 0;
  uint8_t spellType = 0;  // how the spell is aimed, 1 to 8
  uint32_t nameLength = 0;
  uint8_t name[256] = {};
  uint32_t promptLength = 0;
  uint8_t prompt[256] = {};
  uint32_t lastByte = 0;
};
