#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The spell-delay display stops. No fields.
class SSpellDelayCancel : public server_pck {
  DECLARE_SERVER_PCK(SSpellDelayCancel)
};
