#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Move to another server.
class STransferServer : public server_pck {
  DECLARE_SERVER_PCK(STransferServer)

  uint32_t address = 0;
  uint16_t port = 0;
  uint32_t textLength = 0;
  uint8_t text[256] = {};  // handed on to the new server
};
