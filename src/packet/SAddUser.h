#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// No fields; nothing reads it.
class SAddUser : public server_pck {
  DECLARE_SERVER_PCK(SAddUser)
};
