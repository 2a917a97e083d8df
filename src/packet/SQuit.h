#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The server ends the game (kind 1).
class SQuit : public server_pck {
  DECLARE_SERVER_PCK(SQuit)

  uint8_t quitKind = 0;
};
