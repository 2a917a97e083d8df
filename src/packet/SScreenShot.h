/*
 * Declares the full-screen picture packet: one picture byte, filled in by Read.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// A full-screen picture "paper%d.epf".
class SScreenShot : public server_pck {
  DECLARE_SERVER_PCK(SScreenShot)

  uint8_t picture = 0;
};
