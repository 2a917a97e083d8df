#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Weather of the map.
class SChangeWeather : public server_pck {
  DECLARE_SERVER_PCK(SChangeWeather)

  uint8_t weather = 0;
};
