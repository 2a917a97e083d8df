#pragma once
#include <cstdint>

// What a living object reports about itself: every change that the player's
// client shows. The player's human has an observer that turns each report
// into server packets; other living objects have none.
class ZA_ObjectObserver {
 public:
  virtual ~ZA_ObjectObserver() = default;
  // 0 level, 1 experience, 2 HP, 3 MP, 4 armour, 5 the spare status byte,
  // 6 attack nature, 7 defence nature, 8 the blindness flag.
  virtual void OnStatus(int8_t kind) = 0;
  // Slots are 0-based.
  virtual void OnInventorySlot(uint8_t slot) = 0;
  virtual void OnSkillSlot(uint8_t slot) = 0;
  virtual void OnSpellSlot(uint8_t slot) = 0;
  // A timed effect's remaining-time level (0 to 6) changed.
  virtual void OnSpelled(uint16_t icon, uint8_t timeLevel) = 0;
  // The text is valid during the call only.
  virtual void OnMessage(uint8_t type, const char* text) = 0;
  virtual void OnDeath() = 0;
  virtual void OnActionDelay(uint8_t kind, uint8_t slot, uint32_t time) = 0;
  // 0 strength, 1 dexterity, 2 intelligence, 3 constitution, 4 wisdom,
  // 5 money, 6 level-up points.
  virtual void OnValueChanged(uint8_t kind) = 0;
  // 0 the first look byte, 1 gender, 2 class, 3 hair, 4 colour.
  virtual void OnProfile(uint8_t kind) = 0;
  // Equipment slots are 1 to 14.
  virtual void OnEquipSlot(int8_t slot) = 0;
};
