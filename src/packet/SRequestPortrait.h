#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The server asks for the player's portrait. No fields.
class SRequestPortrait : public server_pck {
  DECLARE_SERVER_PCK(SRequestPortrait)
};
