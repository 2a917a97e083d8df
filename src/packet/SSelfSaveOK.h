#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The player's state was saved. No fields.
class SSelfSaveOK : public server_pck {
  DECLARE_SERVER_PCK(SSelfSaveOK)
};
