#pragma once
#include <cstdint>

#include "Adventure/ZA_ActionProc.h"
#include "Adventure/ZA_SpellProcs.h"

// The spells whose whole effect is one timed effect on their target or on
// their caster: one class per key, each naming its row of the timed-effect
// rule and its type number. The "Skill" keys are twins of their plain
// spells, kept apart so that skills can use spell definitions of their own.

namespace za_timed_spell_rows {
extern const ZA_TimedEffectSpellRow kTrans;
extern const ZA_TimedEffectSpellRow kImmortal;
extern const ZA_TimedEffectSpellRow kPhysicalImmortal;
extern const ZA_TimedEffectSpellRow kReflectDamage;
extern const ZA_TimedEffectSpellRow kCurse;
extern const ZA_TimedEffectSpellRow kBlind;
extern const ZA_TimedEffectSpellRow kSleep;
extern const ZA_TimedEffectSpellRow kFreeze;
extern const ZA_TimedEffectSpellRow kPoison;
extern const ZA_TimedEffectSpellRow kBless;
extern const ZA_TimedEffectSpellRow kShield;
extern const ZA_TimedEffectSpellRow kReflect;
}  // namespace za_timed_spell_rows

// A target spell that lays its row's effect on the target (or, turned back,
// on the caster).
class ZA_TimedTargetSpellProc : public ZA_TargetSpellProc {
 public:
  explicit ZA_TimedTargetSpellProc(const ZA_TimedEffectSpellRow& row) : row_(row) {}
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
  const ZA_TimedEffectSpellRow& Row() const { return row_; }

 private:
  const ZA_TimedEffectSpellRow& row_;
};

// A self spell that lays its row's effect on the caster.
class ZA_TimedSelfSpellProc : public ZA_SelfSpellProc {
 public:
  explicit ZA_TimedSelfSpellProc(const ZA_TimedEffectSpellRow& row) : row_(row) {}
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) override;
  const ZA_TimedEffectSpellRow& Row() const { return row_; }

 private:
  const ZA_TimedEffectSpellRow& row_;
};

// ---- on the target ----

class ZA_TransSpellProc : public ZA_TimedTargetSpellProc {
 public:
  ZA_TransSpellProc() : ZA_TimedTargetSpellProc(za_timed_spell_rows::kTrans) {}
  int32_t TypeCode() const override { return 21; }
};

class ZA_PhysicalImmortalSpellProc : public ZA_TimedTargetSpellProc {
 public:
  ZA_PhysicalImmortalSpellProc() : ZA_TimedTargetSpellProc(za_timed_spell_rows::kPhysicalImmortal) {}
  int32_t TypeCode() const override { return 23; }
};

// The curse; the spell definitions tell curse spells by this class (a
// class derived from it is a curse too).
class ZA_CurseSpellProc : public ZA_TimedTargetSpellProc {
 public:
  ZA_CurseSpellProc() : ZA_TimedTargetSpellProc(za_timed_spell_rows::kCurse) {}
  int32_t TypeCode() const override { return 26; }
};

class ZA_BlindSpellProc : public ZA_TimedTargetSpellProc {
 public:
  ZA_BlindSpellProc() : ZA_TimedTargetSpellProc(za_timed_spell_rows::kBlind) {}
  int32_t TypeCode() const override { return 26; }
};

class ZA_SleepSpellProc : public ZA_TimedTargetSpellProc {
 public:
  ZA_SleepSpellProc() : ZA_TimedTargetSpellProc(za_timed_spell_rows::kSleep) {}
  int32_t TypeCode() const override { return 27; }
};
class ZA_SkillSleepSpellProc : public ZA_SleepSpellProc {};

class ZA_FreezeSpellProc : public ZA_TimedTargetSpellProc {
 public:
  ZA_FreezeSpellProc() : ZA_TimedTargetSpellProc(za_timed_spell_rows::kFreeze) {}
  int32_t TypeCode() const override { return 27; }
};
class ZA_SkillFreezeSpellProc : public ZA_FreezeSpellProc {};

class ZA_PoisonSpellProc : public ZA_TimedTargetSpellProc {
 public:
  ZA_PoisonSpellProc() : ZA_TimedTargetSpellProc(za_timed_spell_rows::kPoison) {}
  int32_t TypeCode() const override { return 28; }
};
class ZA_SkillPoisonSpellProc : public ZA_PoisonSpellProc {};

class ZA_BlessSpellProc : public ZA_TimedTargetSpellProc {
 public:
  ZA_BlessSpellProc() : ZA_TimedTargetSpellProc(za_timed_spell_rows::kBless) {}
  int32_t TypeCode() const override { return 32; }
};

// ---- on the caster ----

class ZA_ImmortalSpellProc : public ZA_TimedSelfSpellProc {
 public:
  ZA_ImmortalSpellProc() : ZA_TimedSelfSpellProc(za_timed_spell_rows::kImmortal) {}
  int32_t TypeCode() const override { return 23; }
};

class ZA_ReflectDamageSpellProc : public ZA_TimedSelfSpellProc {
 public:
  ZA_ReflectDamageSpellProc() : ZA_TimedSelfSpellProc(za_timed_spell_rows::kReflectDamage) {}
  int32_t TypeCode() const override { return 24; }
};

class ZA_ShieldSpellProc : public ZA_TimedSelfSpellProc {
 public:
  ZA_ShieldSpellProc() : ZA_TimedSelfSpellProc(za_timed_spell_rows::kShield) {}
  int32_t TypeCode() const override { return 34; }
};

class ZA_ReflectSpellProc : public ZA_TimedSelfSpellProc {
 public:
  ZA_ReflectSpellProc() : ZA_TimedSelfSpellProc(za_timed_spell_rows::kReflect) {}
  int32_t TypeCode() const override { return 35; }
};
