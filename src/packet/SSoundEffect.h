#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// A sound effect (below 128) or music (number - 128; 228 keeps the current music).
class SSoundEffect : public server_pck {
  DECLARE_SERVER_PCK(SSoundEffect)

  static constexpr uint16_t kFirstMusic = 128;
  static constexpr uint16_t kKeepMusic = 228;

  uint16_t number = 0;
};
