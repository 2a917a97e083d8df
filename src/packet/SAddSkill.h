#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// An entry of the skill book (slots 1 to 72).
class SAddSkill : public server_pck {
  DECLARE_SERVER_PCK(SAddSkill)

  uint8_t slot = 0;
  uint16_t icon = 0;
  uint32_t nameLength = 0;
  uint8_t name[256] = {};
};
