#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The input lock: mode 0 locks, 1 releases.
class SBlockInput : public server_pck {
  DECLARE_SERVER_PCK(SBlockInput)

  static constexpr uint8_t kLock = 0;
  static constexpr uint8_t kRelease = 1;

  uint8_t mode = 0;
  uint8_t byte2 = 0;  // mode 0 only
};
