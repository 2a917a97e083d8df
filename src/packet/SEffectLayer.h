#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// An effect on an object, from one object to another, or on a cell (target id 0).
class SEffectLayer : public server_pck {
  DECLARE_SERVER_PCK(SEffectLayer)

  uint32_t targetId = 0;
  uint32_t sourceId = 0;      // object form only; kept in the cell form
  uint16_t targetEffect = 0;
  uint16_t sourceEffect = 0;  // object form only; kept in the cell form
  uint16_t speed = 0;
  uint16_t cellX = 0;         // cell form; 0 in the object form
  uint16_t cellY = 0;

  bool IsCellForm() const { return targetId == 0; }
};
