/*
 * Declares the packet holding one u16 challenge, which Read fills in.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The link's challenge.
class SRequestCRC : public server_pck {
  DECLARE_SERVER_PCK(SRequestCRC)

  uint16_t challenge = 0;
};
