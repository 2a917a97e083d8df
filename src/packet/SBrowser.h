#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Web addresses: types 1 and 2 ask before opening one, type 3 is the account-check template.
class SBrowser : public server_pck {
  DECLARE_SERVER_PCK(SBrowser)

  uint8_t browserType = 0;
  uint16_t addressLength = 0;  // types 1 and 2: the bytes present
  const uint8_t* address = nullptr;
  uint16_t textLength = 0;
  const uint8_t* text = nullptr;
  uint8_t templateText[256] = {};  // type 3
};
