#pragma once
#include <cstdint>

#include "Adventure/ZA_ItemObject.h"

// The items that are used up one at a time from an inventory stack: potions
// (an effect chosen by the potion's kind) and drugs (HP for MP). Every use
// takes one unit, whether the effect applied or not; the last unit leaves
// its slot and is deleted.
class ZA_PotionObject : public ZA_BundleItemObject {
 public:
  // Cure codes of the events the cure potions send to timed effects.
  static constexpr int32_t kPoisonCureCode = 133;
  static constexpr int32_t kComaCureCode = 237;
  static constexpr int32_t kSmallHeal = 60;
  static constexpr int32_t kLargeHeal = 300;
  static constexpr int32_t kManaGain = 30;

  ZA_PotionObject(uint32_t id, const ZA_PotionData* definition)
      : ZA_BundleItemObject(id, definition), potion_(definition) {}

  void Use() override;
  const ZA_PotionData* GetPotionDefinition() const { return potion_; }

 private:
  void ApplyEffect(ZA_LivingObject& owner) const;
  void Revive(ZA_LivingObject& owner) const;

  const ZA_PotionData* potion_;
};

class ZA_DrugsObject : public ZA_BundleItemObject {
 public:
  ZA_DrugsObject(uint32_t id, const ZA_DrugsData* definition)
      : ZA_BundleItemObject(id, definition), drugs_(definition) {}

  // The HP cost goes through SetHP, which never ends a life: drugs bring an
  // object down to 0 HP but do not kill it.
  void Use() override;
  const ZA_DrugsData* GetDrugsDefinition() const { return drugs_; }

 private:
  const ZA_DrugsData* drugs_;
};

// HP + n with the HP bar, and MP + n, clamped by the object; nothing for null.
void ZA_AddHP(ZA_LivingObject* living, int32_t n);
void ZA_AddMP(ZA_LivingObject* living, int32_t n);
