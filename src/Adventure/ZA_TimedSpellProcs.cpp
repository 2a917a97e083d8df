// The timed-effect spells: their rows of the timed-effect rule and the
// shared ApplyEffect of the target and self shapes.
#include "Adventure/ZA_TimedSpellProcs.h"

#include "Adventure/ZA_Spelled_Standard.h"

namespace za_timed_spell_rows {
namespace {
// Shorthands so the rows below fit one line each.
constexpr ZA_TimedEffectSpellRow::Receiver kTimedRowTarget = ZA_TimedEffectSpellRow::Receiver::kTarget;
constexpr ZA_TimedEffectSpellRow::Receiver kTimedRowCaster = ZA_TimedEffectSpellRow::Receiver::kCaster;

// The row of a key whose effect is of class E, which gives the code.
template <class E>
constexpr ZA_TimedEffectSpellRow TimedSpellRowOf(const char* key, ZA_TimedEffectSpellRow::Receiver receiver,
                                                 int32_t period, bool picture, bool touch) {
  // The code comes from the effect class, so a row cannot name one effect's code and make another:
  // ZA_PoisonSpelled gives kPoison's 133 and a factory of ZA_PoisonSpelled.
  return {key, E::kCode, &ZA_MakeTimedEffect<E>, receiver, period, picture, touch};
}
}  // namespace

// key, receiver, period, picture on the receiver, touch
// clang-format off
const ZA_TimedEffectSpellRow kTrans = TimedSpellRowOf<ZA_TransSpelled>(
    "TransSpell",            kTimedRowTarget, 1, false, false);
const ZA_TimedEffectSpellRow kImmortal = TimedSpellRowOf<ZA_ImmortalSpelled>(
    "ImmortalSpell",         kTimedRowCaster, 1, false, false);
const ZA_TimedEffectSpellRow kPhysicalImmortal = TimedSpellRowOf<ZA_PhysicalImmortalSpelled>(
    "PhysicalImmortalSpell", kTimedRowTarget, 1, false, true);
const ZA_TimedEffectSpellRow kReflectDamage = TimedSpellRowOf<ZA_ReflectDamageSpelled>(
    "ReflectDamageSpell",    kTimedRowCaster, 1, false, false);
const ZA_TimedEffectSpellRow kCurse = TimedSpellRowOf<ZA_CurseSpelled>(
    "CurseSpell",            kTimedRowTarget, 1, false, true);
const ZA_TimedEffectSpellRow kBlind = TimedSpellRowOf<ZA_BlindSpelled>(
    "BlindSpell",            kTimedRowTarget, 1, true,  true);
const ZA_TimedEffectSpellRow kSleep = TimedSpellRowOf<ZA_SleepSpelled>(
    "SleepSpell",            kTimedRowTarget, 1, true,  true);
const ZA_TimedEffectSpellRow kFreeze = TimedSpellRowOf<ZA_FreezeSpelled>(
    "FreezeSpell",           kTimedRowTarget, 1, true,  true);
// The only row here whose period is not 1.
const ZA_TimedEffectSpellRow kPoison = TimedSpellRowOf<ZA_PoisonSpelled>(
    "PoisonSpell",           kTimedRowTarget, 8, true,  true);
const ZA_TimedEffectSpellRow kBless = TimedSpellRowOf<ZA_BlessSpelled>(
    "BlessSpell",            kTimedRowTarget, 1, false, false);
const ZA_TimedEffectSpellRow kShield = TimedSpellRowOf<ZA_ShieldSpelled>(
    "ShieldSpell",           kTimedRowCaster, 1, false, false);
const ZA_TimedEffectSpellRow kReflect = TimedSpellRowOf<ZA_ReflectSpelled>(
    "ReflectSpell",          kTimedRowCaster, 1, false, false);
// clang-format on
}  // namespace za_timed_spell_rows

int32_t ZA_TimedTargetSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                             ZA_LivingObject& target) {
  (void)arg;
  // The argument is unused; the target is passed on and the result is ZA_ApplyTimedEffect's own.
  return ZA_ApplyTimedEffect(row_, owner, action, &target);
}

int32_t ZA_TimedSelfSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)arg;
  // The self shape passes a null target in place of one, through the same row-driven call.
  return ZA_ApplyTimedEffect(row_, owner, action, nullptr);
}
