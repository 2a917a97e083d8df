/*
 * Declares the web board packet: a kind byte and three 256-byte text buffers, which Read fills in
 * order.
 */
#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Opens the web board.
class SWebBoard : public server_pck {
  DECLARE_SERVER_PCK(SWebBoard)

  uint8_t boardKind = 0;
  uint8_t address[256] = {};
  uint8_t secondText[256] = {};
  uint8_t queryText[256] = {};
};
