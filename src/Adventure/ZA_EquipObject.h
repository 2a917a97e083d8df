#pragma once
#include <cstdint>

#include "Adventure/ZA_ItemObject.h"

// The pieces a human can wear: weapons of five kinds, which all go into the
// weapon slot, and armour, whose definition names its slot. A piece starts
// with its current value at the definition's maximum. Using one from the
// inventory wears it; the human decides what may be worn.
class ZA_EquipObject : public ZA_ItemObject {
 public:
  // Worn slots 1 to 14.
  static constexpr int8_t kWeaponSlot = 1;
  static constexpr int8_t kArmorSlot = 2;
  static constexpr int8_t kShieldSlot = 3;
  static constexpr int8_t kHeadSlot = 4;
  static constexpr int8_t kEarSlot = 5;
  static constexpr int8_t kNeckSlot = 6;
  static constexpr int8_t kLeftHandSlot = 7;
  static constexpr int8_t kRightHandSlot = 8;
  static constexpr int8_t kLeftArmSlot = 9;
  static constexpr int8_t kRightArmSlot = 10;
  static constexpr int8_t kBeltSlot = 11;
  static constexpr int8_t kLegSlot = 12;
  static constexpr int8_t kFootSlot = 13;
  static constexpr int8_t kCapeSlot = 14;

  ZA_EquipObject(uint32_t id, const ZA_EquipData* definition)
      : ZA_ItemObject(id, definition), equip_(definition), current_(definition ? definition->durability : 0) {}

  // Wears the piece from its owner's inventory, swapping it with what its
  // slot held through the same inventory slot. A wearing rule that refuses
  // is told once and nothing changes.
  void Use() override;
  uint32_t GetCurrentValue() const override { return current_; }
  uint32_t GetMaxValue() const override { return equip_ ? equip_->durability : 0; }
  // The worn slot this piece is made for; 0 names none.
  virtual int8_t GetEquipSlot() const { return 0; }
  const ZA_EquipData* GetEquipDefinition() const { return equip_; }

 private:
  const ZA_EquipData* equip_;
  uint32_t current_;
};

class ZA_WeaponObject : public ZA_EquipObject {
 public:
  static constexpr int32_t kDamageSteps = 9;

  ZA_WeaponObject(uint32_t id, const ZA_WeaponData* definition) : ZA_EquipObject(id, definition), weapon_(definition) {}

  int8_t GetEquipSlot() const override { return kWeaponSlot; }
  virtual bool IsTwoHanded() const { return false; }
  // A random step of the first (RollDamage) or second damage table.
  int32_t RollDamage() const { return Roll(0); }
  int32_t RollDamage2() const { return Roll(1); }
  const ZA_WeaponData* GetWeaponDefinition() const { return weapon_; }

 private:
  int32_t Roll(int form) const;

  const ZA_WeaponData* weapon_;
};

class ZA_ProjectileObject : public ZA_WeaponObject {
 public:
  ZA_ProjectileObject(uint32_t id, const ZA_ProjectileData* definition)
      : ZA_WeaponObject(id, definition), projectile_(definition) {}
  const ZA_ProjectileData* GetProjectileDefinition() const { return projectile_; }

 private:
  const ZA_ProjectileData* projectile_;
};

class ZA_MonkWeaponObject : public ZA_WeaponObject {
 public:
  ZA_MonkWeaponObject(uint32_t id, const ZA_MonkWeaponData* definition)
      : ZA_WeaponObject(id, definition), monk_(definition) {}
  const ZA_MonkWeaponData* GetMonkDefinition() const { return monk_; }

 private:
  const ZA_MonkWeaponData* monk_;
};

class ZA_TwoHandedWeaponObject : public ZA_WeaponObject {
 public:
  ZA_TwoHandedWeaponObject(uint32_t id, const ZA_TwoHandedWeaponData* definition)
      : ZA_WeaponObject(id, definition), twoHanded_(definition) {}
  bool IsTwoHanded() const override { return true; }
  const ZA_TwoHandedWeaponData* GetTwoHandedDefinition() const { return twoHanded_; }

 private:
  const ZA_TwoHandedWeaponData* twoHanded_;
};

class ZA_StaffObject : public ZA_WeaponObject {
 public:
  ZA_StaffObject(uint32_t id, const ZA_StaffData* definition) : ZA_WeaponObject(id, definition), staff_(definition) {}
  bool IsTwoHanded() const override { return true; }
  const ZA_StaffData* GetStaffDefinition() const { return staff_; }

 private:
  const ZA_StaffData* staff_;
};

class ZA_ArmorObject : public ZA_EquipObject {
 public:
  ZA_ArmorObject(uint32_t id, const ZA_ArmorData* definition) : ZA_EquipObject(id, definition), armor_(definition) {}

  // A piece made for the other gender is refused with a message first.
  void Use() override;
  int8_t GetEquipSlot() const override { return armor_ ? armor_->armorSlot : int8_t{0}; }
  const ZA_ArmorData* GetArmorDefinition() const { return armor_; }

 private:
  const ZA_ArmorData* armor_;
};
