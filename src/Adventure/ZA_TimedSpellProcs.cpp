// The timed-effect spells: their rows of the timed-effect rule and the
// shared ApplyEffect of the target and self shapes.
#include "Adventure/ZA_TimedSpellProcs.h"

#include "Adventure/ZA_Spelled_Standard.h"

namespace za_timed_spell_rows {
namespace {
using Receiver = ZA_TimedEffectSpellRow::Receiver;
constexpr Receiver kOnTarget = Receiver::kTarget;
constexpr Receiver kOnCaster = Receiver::kCaster;
constexpr bool kPictured = true;
constexpr bool kTouches = true;
}  // namespace

// key, code, effect, receiver, period, picture on the receiver, touch
const ZA_TimedEffectSpellRow kTrans{
    "TransSpell", ZA_TransSpelled::kCode, &ZA_MakeTimedEffect<ZA_TransSpelled>, kOnTarget, 1, false, false};
const ZA_TimedEffectSpellRow kImmortal{
    "ImmortalSpell", ZA_ImmortalSpelled::kCode, &ZA_MakeTimedEffect<ZA_ImmortalSpelled>, kOnCaster, 1, false, false};
const ZA_TimedEffectSpellRow kPhysicalImmortal{"PhysicalImmortalSpell",
                                               ZA_PhysicalImmortalSpelled::kCode,
                                               &ZA_MakeTimedEffect<ZA_PhysicalImmortalSpelled>,
                                               kOnTarget,
                                               1,
                                               false,
                                               kTouches};
const ZA_TimedEffectSpellRow kReflectDamage{"ReflectDamageSpell",
                                            ZA_ReflectDamageSpelled::kCode,
                                            &ZA_MakeTimedEffect<ZA_ReflectDamageSpelled>,
                                            kOnCaster,
                                            1,
                                            false,
                                            false};
const ZA_TimedEffectSpellRow kCurse{
    "CurseSpell", ZA_CurseSpelled::kCode, &ZA_MakeTimedEffect<ZA_CurseSpelled>, kOnTarget, 1, false, kTouches};
const ZA_TimedEffectSpellRow kBlind{
    "BlindSpell", ZA_BlindSpelled::kCode, &ZA_MakeTimedEffect<ZA_BlindSpelled>, kOnTarget, 1, kPictured, kTouches};
const ZA_TimedEffectSpellRow kSleep{
    "SleepSpell", ZA_SleepSpelled::kCode, &ZA_MakeTimedEffect<ZA_SleepSpelled>, kOnTarget, 1, kPictured, kTouches};
const ZA_TimedEffectSpellRow kFreeze{
    "FreezeSpell", ZA_FreezeSpelled::kCode, &ZA_MakeTimedEffect<ZA_FreezeSpelled>, kOnTarget, 1, kPictured, kTouches};
const ZA_TimedEffectSpellRow kPoison{
    "PoisonSpell", ZA_PoisonSpelled::kCode, &ZA_MakeTimedEffect<ZA_PoisonSpelled>, kOnTarget, 8, kPictured, kTouches};
const ZA_TimedEffectSpellRow kBless{
    "BlessSpell", ZA_BlessSpelled::kCode, &ZA_MakeTimedEffect<ZA_BlessSpelled>, kOnTarget, 1, false, false};
const ZA_TimedEffectSpellRow kShield{
    "ShieldSpell", ZA_ShieldSpelled::kCode, &ZA_MakeTimedEffect<ZA_ShieldSpelled>, kOnCaster, 1, false, false};
const ZA_TimedEffectSpellRow kReflect{
    "ReflectSpell", ZA_ReflectSpelled::kCode, &ZA_MakeTimedEffect<ZA_ReflectSpelled>, kOnCaster, 1, false, false};
}  // namespace za_timed_spell_rows

int32_t ZA_TimedTargetSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                             ZA_LivingObject& target) {
  (void)arg;
  return ZA_ApplyTimedEffect(row_, owner, action, &target);
}

int32_t ZA_TimedSelfSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)arg;
  return ZA_ApplyTimedEffect(row_, owner, action, nullptr);
}
