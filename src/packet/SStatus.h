#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Status values in optional parts selected by the flag byte.
class SStatus : public server_pck {
  DECLARE_SERVER_PCK(SStatus)

  enum Mask : int { kBase, kHealth, kCounters, kExtra, kNoticeA, kNoticeA2, kNoticeB };
  // The flag bits, in the order of Mask; the panels test the same table.
  static constexpr uint8_t kFlagMasks[7] = {0x20, 0x10, 0x08, 0x04, 0x02, 0x02, 0x01};
  static constexpr uint32_t kBaseBytes = 32;
  static constexpr uint32_t kHealthBytes = 8;
  static constexpr uint32_t kCountersBytes = 24;
  static constexpr uint32_t kExtraBytes = 13;

  uint8_t flags = 0;
  uint8_t kind = 0;  // flags >> 6
  // A part counts as present only when all of its bytes are.
  bool hasBase = false;
  bool hasHealth = false;
  bool hasCounters = false;
  bool hasExtra = false;

  // Base part.
  uint8_t nation = 0;
  uint8_t base1 = 0;
  uint8_t base2 = 0;
  uint8_t byte4 = 0;
  uint8_t byte5 = 0;
  uint32_t maxHealth = 0;
  uint32_t maxMana = 0;
  uint8_t abilities[5] = {};
  uint8_t levelUpFlag = 0;
  uint8_t levelUpPoints = 0;
  uint32_t baseValues[3] = {};

  // Health part.
  uint32_t health = 0;
  uint32_t mana = 0;

  // Counters part; the sixth is the money.
  uint32_t counters[6] = {};
  uint32_t Money() const { return counters[5]; }

  // Extra part.
  uint8_t extra[6] = {};
  uint16_t element1 = 0;  // index into the element names
  uint16_t element2 = 0;
  uint16_t rate = 0;      // shown as ten times its value
  uint8_t settingsByte = 0;
  int8_t signedValues[3] = {};

  // Derived from the flags (and the extra part).
  bool noticeA = false;
  bool noticeA2 = false;
  bool noticeB = false;
  bool extraNotice = false;
  bool lowNotice = false;
  bool highNotice = false;
};
