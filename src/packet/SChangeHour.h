/*
 * Holds the one hour byte filled by SChangeHour::Read; the packet has no other field.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Time of day.
class SChangeHour : public server_pck {
  DECLARE_SERVER_PCK(SChangeHour)

  uint8_t hour = 0;
};
