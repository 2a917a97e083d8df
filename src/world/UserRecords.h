#pragma once
// The player's records that the panels copy byte for byte: the inventory
// slots, the spell book entries and the group members.
#include <cstdint>

constexpr int32_t kInventorySlotCount = 60;
constexpr int32_t kSpellBookEntryCount = 72;
constexpr int32_t kGroupMemberCount = 64;

struct InventorySlot {
  uint8_t used;
  uint16_t icon;
  char name[256];  // ends in 0
};

struct SpellBookEntry {
  uint8_t used;
  uint16_t icon;
  uint8_t targetType;  // 1..8
  char name[256];      // ends in 0
  char prompt[257];    // ends in 0
};

struct GroupMember {
  char name[64];  // ends in 0
  uint8_t leader;  // 1 for the group's leader
};

// The status values the server reports (the bottom bar and the status
// window show them).
struct UserStatusValues {
  uint8_t characterClass = 0;
  uint8_t classBytes[2] = {};
  uint8_t level = 0;
  uint8_t fifthByte = 0;
  uint32_t money = 0;
  uint32_t experience = 0;
  uint8_t strength = 0;
  uint8_t dexterity = 0;
  uint8_t wisdom = 0;
  uint8_t constitution = 0;
  uint8_t intelligence = 0;
  uint16_t levelUpPoints = 0;
  uint32_t baseValue = 0;
  uint32_t hitPoints = 0;
  uint32_t maxHitPoints = 0;
  uint32_t mana = 0;
  uint32_t maxMana = 0;
  uint32_t furtherValues[2] = {};
  uint8_t fourthBlock[6] = {};
};
