#pragma once
#include <cstdint>
#include <string_view>

#include "Adventure/ZA_ObjectObserver.h"

class ZA_HumanObject;

// The player behind a human: the observer that turns the reports of the
// human it plays into the player's own packets, and the receiver of the
// client's requests that act as the player. The local server owns it and
// attaches it to the player's human (ZA_HumanObject::SetUser); it does not
// own the human. Every sender and handler does nothing without a human.
//
// Client handlers take the whole packet, opcode first; a packet too short
// for its fields is dropped.
class ZA_User : public ZA_ObjectObserver {
 public:
  // Attacks, skills and spells share one interval.
  static constexpr uint32_t kActionInterval = 500;
  static constexpr int8_t kFirstEquipSlot = 1;
  static constexpr int8_t kLastEquipSlot = 14;
  // The group list of the self look carries its length in one byte.
  static constexpr uint32_t kMaxGroupText = 255;
  static constexpr int32_t kMaxGroupMembers = 256;

  // Status packet parts.
  static constexpr uint8_t kStatusBase = 0x20;
  static constexpr uint8_t kStatusVitals = 0x10;
  static constexpr uint8_t kStatusExperience = 0x08;
  static constexpr uint8_t kStatusMisc = 0x04;
  static constexpr uint8_t kStatusImport = kStatusBase | kStatusVitals | kStatusExperience | kStatusMisc;

  explicit ZA_User(ZA_HumanObject* human = nullptr) : human_(human) {}

  // Does not attach itself to the human (the human's SetUser does that).
  void SetHuman(ZA_HumanObject* human) { human_ = human; }
  ZA_HumanObject* GetHuman() const { return human_; }

  // ---- the observer ----
  void OnStatus(int8_t kind) override;
  void OnInventorySlot(uint8_t slot) override;
  void OnSkillSlot(uint8_t slot) override;
  void OnSpellSlot(uint8_t slot) override;
  void OnSpelled(uint16_t icon, uint8_t timeLevel) override;
  void OnMessage(uint8_t type, const char* text) override;
  void OnDeath() override {}
  void OnActionDelay(uint8_t kind, uint8_t slot, uint32_t time) override;
  void OnValueChanged(uint8_t kind) override;
  void OnProfile(uint8_t kind) override;
  void OnEquipSlot(int8_t slot) override;

  // ---- senders (ZA_UserPackets.cpp) ----
  void SendUserPosition() const;     // 0x04
  void SendUserAppearance() const;   // 0x05
  // 0x0B: the player's own step from the cell (x, y).
  void SendMove(uint16_t x, uint16_t y, int8_t direction) const;
  void SendStatus(uint8_t flags) const;  // 0x08
  // Slots are 0-based; an empty slot sends nothing.
  void SendInventorySlot(uint8_t slot) const;  // 0x0F
  void SendInventoryEmpty(uint8_t slot) const;  // 0x10
  void SendSkill(uint8_t slot) const;           // 0x2C
  void SendSkillEmpty(uint8_t slot) const;      // 0x2D
  void SendSpell(uint8_t slot) const;           // 0x17
  void SendSpellEmpty(uint8_t slot) const;      // 0x18
  // Equipment slots are 1 to 14; nothing worn there sends nothing.
  void SendEquip(int8_t slot) const;       // 0x37
  void SendEquipEmpty(int8_t slot) const;  // 0x38
  void SendSay(uint8_t mode, std::string_view text) const;  // 0x0D
  void SendSelfLook() const;                                 // 0x39
  void SendSpellDelayCancel() const;                         // 0x48
  // What the player is shown on entering a map.
  void SendAllInventory() const;
  void SendAllSkills() const;
  void SendAllSpells() const;
  void SendAllEquipment() const;

  // True, and the time recorded, when an interval has passed since the
  // last recorded time; elapsed time is unsigned, so a clock that wraps
  // keeps working.
  bool CheckActionInterval();
  uint32_t GetLastActionTime() const { return lastActionTime_; }
  // "name" text, as a whisper received, shown as a message of type 0.
  void ShowWhisper(const ZA_HumanObject& speaker, std::string_view text) const;

  // ---- client packets (ZA_UserHandlers.cpp) ----
  void HandleSay(const uint8_t* bytes, uint32_t length);             // 0x0E
  void HandleCastSpell(const uint8_t* bytes, uint32_t length);       // 0x0F
  void HandleBasicAttack(const uint8_t* bytes, uint32_t length);     // 0x13
  void HandleWhisper(const uint8_t* bytes, uint32_t length);         // 0x19
  void HandleUseItem(const uint8_t* bytes, uint32_t length);         // 0x1C
  void HandleMotion(const uint8_t* bytes, uint32_t length);          // 0x1D
  void HandleSwapSlots(const uint8_t* bytes, uint32_t length);       // 0x30
  void HandleUseSkill(const uint8_t* bytes, uint32_t length);        // 0x3E
  void HandleTakeOff(const uint8_t* bytes, uint32_t length);         // 0x44
  void HandleSpendLevelPoint(const uint8_t* bytes, uint32_t length);  // 0x47
  void HandleCastLines(const uint8_t* bytes, uint32_t length);       // 0x4D
  void HandleCastLine(const uint8_t* bytes, uint32_t length);        // 0x4E

 private:
  uint32_t lastActionTime_ = 0;
  ZA_HumanObject* human_;
};
