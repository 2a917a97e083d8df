/*
 * Holds the map entry SMapSize::Read fills: a u16 map number, a size of at most 255 by 255 cells,
 * a flag byte and two more values.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The player enters a map.
class SMapSize : public server_pck {
  DECLARE_SERVER_PCK(SMapSize)

  static constexpr uint8_t kSecondTileSet = 0x80;
  static constexpr uint8_t kNoOverviewMap = 0x40;
  static constexpr uint8_t kTintedObjects = 0x20;

  uint16_t mapNumber = 0;
  uint8_t width = 0;
  uint8_t height = 0;
  uint8_t mapFlags = 0;
  uint8_t byte5 = 0;
  uint32_t value6 = 0;
};
