#pragma once
#include <cstdint>

#include "Adventure/ZA_ActionProc.h"

// The skills that work through a spell: each casts, for this one use, the
// spell definition of a fixed procedure key, with the skill's user as the
// caster. The spell then runs its own flow: whether the caster may act,
// its mana, its effect and its messages. Without a spell definition of the
// key only the skill's own motion, sound and picture happen.

namespace za_spell_skill_keys {
inline constexpr const char kFreeze[] = "SkillFreezeSpell";
inline constexpr const char kSleep[] = "SkillSleepSpell";
inline constexpr const char kPoison[] = "SkillPoisonSpell";
inline constexpr const char kThaw[] = "RemoveFreezeSelfSpell";
inline constexpr const char kPhysicalImmortal[] = "PhysicalImmortalSpell";
}  // namespace za_spell_skill_keys

// "FreezeSkill": the skill freeze on each target.
class ZA_FreezeSkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 5; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "FreezeAttackSkill": despite its name, the skill sleep on each target.
class ZA_FreezeAttackSkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 17; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "PoisonAttackSkill": the skill damage, then the skill poison on the same
// target, also when the hit was blocked or reflected.
class ZA_PoisonAttackSkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 15; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "RemoveFreezeSkill": the user thaws itself.
class ZA_RemoveFreezeSkillProc : public ZA_SelfSkillProc {
 public:
  int32_t TypeCode() const override { return 6; }
  bool ApplyToSelf(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) override;
};

// "PhysicalImmortalSkill": the physical immunity spell on the user.
class ZA_PhysicalImmortalSkillProc : public ZA_SelfSkillProc {
 public:
  int32_t TypeCode() const override { return 7; }
  bool ApplyToSelf(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) override;
};
