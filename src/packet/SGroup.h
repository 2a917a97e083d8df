/*
 * Holds a group packet's type and, for an invitation only, the name SGroup::Read fills.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// A group invitation (type 1).
class SGroup : public server_pck {
  DECLARE_SERVER_PCK(SGroup)

  static constexpr uint8_t kInvitation = 1;

  uint8_t groupType = 0;
  uint8_t name[256] = {};
};
