#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// The player's profile with the record of deeds.
class SSelfLook : public server_pck {
  DECLARE_SERVER_PCK(SSelfLook)

  static constexpr uint32_t kMaxDeeds = 256;
  static constexpr uint32_t kDeedTextBytes = 70;
  static constexpr uint8_t kDeedLineEnd = 13;

  struct Deed {
    uint32_t first = 0;
    uint32_t second = 0;
    uint8_t key[kDeedTextBytes] = {};
    // Stored with a carriage return after its last character.
    uint8_t text[kDeedTextBytes] = {};
  };

  uint8_t nation = 0;  // n >= 1: nation flag picture n - 1
  uint32_t clanTitleLength = 0;
  uint8_t clanTitle[256] = {};
  uint32_t titleLength = 0;
  uint8_t title[256] = {};
  uint32_t groupTextLength = 0;
  uint8_t groupText[256] = {};  // "%c %s\n" per member
  uint8_t groupFlag = 0;
  uint32_t classNumber = 0;
  uint32_t byte7 = 0;
  uint32_t byte8 = 0;
  uint32_t classNameLength = 0;
  uint8_t className[256] = {};
  uint32_t clanNameLength = 0;
  uint8_t clanName[256] = {};
  uint8_t deedsCount = 0;  // complete entries read
  Deed deeds[kMaxDeeds];
};
