/*
 * Holds the text filled by SFamilyName::Read, together with the length ReadString8 returned.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The family list text.
class SFamilyName : public server_pck {
  DECLARE_SERVER_PCK(SFamilyName)

  uint32_t textLength = 0;
  uint8_t text[256] = {};
};
