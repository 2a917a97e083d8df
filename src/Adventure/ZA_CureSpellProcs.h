#pragma once
#include <cstdint>

#include "Adventure/ZA_ActionProc.h"

// The spell procedures that heal, lift effects or strike outside the attack
// spell's mana rule: heal-self, energy drain, distant attack, Armageddon,
// the five cures and the recover spell. The procedure registry makes the
// classes.

// "HealSelfSpell": the spell's power added to the caster's own HP.
class ZA_HealSelfSpellProc : public ZA_SelfSpellProc {
 public:
  int32_t TypeCode() const override { return 20; }
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) override;
};

// "EnergyDrainSpell": no effect of its own; the target sees the picture and
// the cast message and the scripts hear of it.
class ZA_EnergyDrainSpellProc : public ZA_TargetSpellProc {
 public:
  int32_t TypeCode() const override { return 22; }
};

// "DistantAttackSpell": the caster's attack power through the target's
// armour, dealt straight to the target: neither physical immunity nor
// damage reflection stops it. A cursed target refuses it (it tests the
// curse's code), and a target that reflects spells turns it on the caster.
class ZA_DistantAttackSpellProc : public ZA_TargetSpellProc {
 public:
  int32_t TypeCode() const override { return 25; }
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "ArmageddonSpell": costs the caster's whole mana, whatever the spell's
// cost says, and every target of the cast takes magic damage of nature 6
// scaled from all of it.
class ZA_ArmageddonSpellProc : public ZA_TargetSpellProc {
 public:
  static constexpr int32_t kAttackNature = 6;

  int32_t TypeCode() const override { return 29; }
  bool CastCheck(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) override;
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// The cures: the target (or, reflected, the caster) is offered a cure of the
// class's effect code with the spell's power; whether an effect ends is the
// effect's own rule.
class ZA_CureSpellProc : public ZA_TargetSpellProc {
 public:
  explicit ZA_CureSpellProc(int32_t code) : code_(code) {}
  int32_t GetCureCode() const { return code_; }
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;

 private:
  int32_t code_;
};

// "RemoveCurseSpell": lifts a curse of the spell's power.
class ZA_RemoveCurseSpellProc final : public ZA_CureSpellProc {
 public:
  ZA_RemoveCurseSpellProc() : ZA_CureSpellProc(150) {}
  int32_t TypeCode() const override { return 31; }
};

// "RemoveSleepSpell": wakes a sleep of the spell's power; a sleeping caster
// may cast it.
class ZA_RemoveSleepSpellProc final : public ZA_CureSpellProc {
 public:
  ZA_RemoveSleepSpellProc() : ZA_CureSpellProc(202) {}
  int32_t TypeCode() const override { return 60; }
  bool CanAct(const ZA_LivingObject& owner, uint32_t stateFlags) const override;
};

// "CureBlindSpell".
class ZA_CureBlindSpellProc final : public ZA_CureSpellProc {
 public:
  ZA_CureBlindSpellProc() : ZA_CureSpellProc(185) {}
  int32_t TypeCode() const override { return 60; }
};

// "CurePoisonSpell".
class ZA_CurePoisonSpellProc final : public ZA_CureSpellProc {
 public:
  ZA_CurePoisonSpellProc() : ZA_CureSpellProc(133) {}
  int32_t TypeCode() const override { return 33; }
};

// "RemoveFreezeSelfSpell": the caster thaws itself.
class ZA_RemoveFreezeSelfSpellProc : public ZA_SelfSpellProc {
 public:
  static constexpr int32_t kCureCode = 219;

  int32_t TypeCode() const override { return 31; }
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) override;
};

// "RecoverSpell": ends the target's coma, then gives it half its maximum HP.
class ZA_RecoverSpellProc : public ZA_TargetSpellProc {
 public:
  static constexpr int32_t kCureCode = 237;

  int32_t TypeCode() const override { return 36; }
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};
