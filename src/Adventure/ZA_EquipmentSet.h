#pragma once
#include <cstdint>

class ZA_EquipObject;

// The fourteen worn slots of one human and the running totals of the
// bonuses of everything worn. The set does not own the pieces. The totals
// change only when a piece goes on or comes off, so they always equal the
// sums over what is worn; they are 16 or 32 bits wide and wrap.
class ZA_EquipmentSet {
 public:
  static constexpr int8_t kFirstSlot = 1;
  static constexpr int8_t kLastSlot = 14;

  // Whether a piece made for one slot goes into another: its own slot, and
  // a left hand or arm piece also into the right one.
  static bool KindFits(const ZA_EquipObject* piece, int8_t slot);

  // True when worn: the piece fits the slot and the slot was empty.
  bool PutOn(ZA_EquipObject* piece, int8_t slot);
  bool PutOnOwnSlot(ZA_EquipObject* piece);
  // The piece that was worn there, or null.
  ZA_EquipObject* TakeOff(int8_t slot);
  ZA_EquipObject* GetSlot(int8_t slot) const;

  uint32_t GetArmorTotal() const { return armor_; }
  int16_t GetThirdTotal() const { return static_cast<int16_t>(third_); }
  int16_t GetFourthTotal() const { return static_cast<int16_t>(fourth_); }
  uint32_t GetHPTotal() const { return hp_; }
  uint32_t GetMPTotal() const { return mp_; }
  int16_t GetStrengthTotal() const { return static_cast<int16_t>(strength_); }
  int16_t GetDexterityTotal() const { return static_cast<int16_t>(dexterity_); }
  int16_t GetIntelligenceTotal() const { return static_cast<int16_t>(intelligence_); }
  int16_t GetConstitutionTotal() const { return static_cast<int16_t>(constitution_); }
  int16_t GetWisdomTotal() const { return static_cast<int16_t>(wisdom_); }
  int16_t GetLastTotal() const { return static_cast<int16_t>(last_); }

 private:
  static bool IsSlot(int8_t slot) { return slot >= kFirstSlot && slot <= kLastSlot; }
  // Adds (sign 1) or takes away (sign -1) a piece's bonuses.
  void Count(const ZA_EquipObject& piece, int32_t sign);

  ZA_EquipObject* slots_[kLastSlot] = {};
  uint32_t armor_ = 0;
  uint16_t third_ = 0;
  uint16_t fourth_ = 0;
  uint32_t hp_ = 0;
  uint32_t mp_ = 0;
  uint16_t strength_ = 0;
  uint16_t dexterity_ = 0;
  uint16_t intelligence_ = 0;
  uint16_t constitution_ = 0;
  uint16_t wisdom_ = 0;
  uint16_t last_ = 0;
};
