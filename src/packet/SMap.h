#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// A rectangle of map cells: height rows of width cells, three u16 each.
class SMap : public server_pck {
  DECLARE_SERVER_PCK(SMap)

  static constexpr uint32_t kCellBytes = 6;

  uint16_t x0 = 0;
  uint16_t y0 = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  // The cells in the payload; cellBytes is what is really there, so a
  // rectangle larger than its cells is flagged and never read past.
  const uint8_t* cells = nullptr;
  uint32_t cellBytes = 0;
};
