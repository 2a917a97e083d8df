// The spell procedures: the timed-effect rule with its rows, the stun, the
// attack spell and the heal.
#include "Adventure/ZA_SpellProcs.h"

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Spelled_Standard.h"

namespace {

// An action that is no spell lasts this many ticks and has no power.
constexpr int32_t kSpellProcDefaultDuration = 100;

// Only a ZA_Spell carries spell data. For any other action this is null, which callers turn into
// the default duration and a power of 0.
const ZA_SpellData* SpellProcData(const ZA_Action& action) {
  const auto* spell = dynamic_cast<const ZA_Spell*>(&action);
  return spell ? spell->GetSpellData() : nullptr;
}

int32_t SpellProcPower(const ZA_Action& action) {
  const ZA_SpellData* data = SpellProcData(action);
  return data ? data->power : 0;
}

}  // namespace

namespace za_timed_spell_rows {
using Receiver = ZA_TimedEffectSpellRow::Receiver;
// The stun lands on the caster with a 10-tick period. Its picture shows on the caster, and laying
// it on is no touch.
const ZA_TimedEffectSpellRow kStun{
    "StunSpell", ZA_StunSpelled::kCode, &ZA_MakeTimedEffect<ZA_StunSpelled>, Receiver::kCaster, 10, true, false};
}  // namespace za_timed_spell_rows

int32_t ZA_ApplyTimedEffect(const ZA_TimedEffectSpellRow& row, ZA_LivingObject& caster, ZA_Action& action,
                            ZA_LivingObject* target) {
  // A caster row starts with the caster as receiver and outcome 1. A target row replaces both with
  // what ZA_ResolveSpellTarget decides, which may turn the effect onto the caster (outcome 2).
  ZA_LivingObject* receiver = &caster;
  int32_t outcome = 1;
  if (row.receiver == ZA_TimedEffectSpellRow::Receiver::kTarget) {
    receiver = target;
    outcome = ZA_ResolveSpellTarget(caster, receiver, row.code, action);
    // Both checks matter: a nonzero outcome with a null receiver would otherwise be dereferenced
    // below.
    if (outcome == 0 || !receiver) return 0;
  } else if (ZA_IsAlreadyAffected(caster, caster, row.code)) {
    return 0;
  }
  const ZA_SpellData* data = SpellProcData(action);
  const int32_t duration = data ? data->duration : kSpellProcDefaultDuration;
  const int32_t value = data ? data->power : 0;
  // Without row.picture the object id is 0, which ZA_Spelled_Duration_And_Arg_And_Effect reads as
  // no picture.
  const uint32_t pictureOn = row.picture ? receiver->GetId() : 0;
  const int32_t picture = row.picture && action.GetData() ? action.GetData()->targetEffect : 0;
  const uint16_t kind = action.GetData() ? action.GetData()->icon : uint16_t{0};
  ZA_Spelled* effect = row.make(action.GetName(), kind, duration, row.period, value, pictureOn, picture);
  // The touch is zero damage and happens before the effect is added, so it happens even when the
  // receiver refuses the effect.
  if (row.touch) receiver->TakeDamage(&caster, 0, 0, true);
  // Nobody else owns a refused effect, so it is deleted here. The outcome is still returned, so
  // the spell counts as applied.
  if (receiver->AddSpelled(effect) < 0) delete effect;
  return outcome;
}

// ---- StunSpell ----

void ZA_StunSpellProc::Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
  UseOnSelf(owner, action, arg, false);
}

int32_t ZA_StunSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)arg;
  // No target is passed because the stun row is a caster row, and a caster row never reads the
  // target.
  return ZA_ApplyTimedEffect(za_timed_spell_rows::kStun, owner, action, nullptr);
}

// ---- AttackSpell ----

int32_t ZA_AttackSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                        ZA_LivingObject& target) {
  (void)arg;
  ZA_LivingObject* t = &target;
  // Reflection may point t at the caster. An outcome of 0 or a cleared target means nothing
  // happens.
  const int32_t outcome = ZA_ResolveReflection(owner, t);
  if (outcome == 0 || !t) return 0;
  // The power is the attack nature, kept wide: a power beyond the nature
  // table is no nature, never one of its entries.
  const int32_t damage = ZA_CalcMagicDamage(owner, action, *t, SpellProcPower(action), spentMana_);
  ZA_DeliverMagicDamage(owner, *t, damage);
  return outcome;
}

// ---- HealSpell ----

int32_t ZA_HealSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                      ZA_LivingObject& target) {
  (void)arg;
  ZA_LivingObject* t = &target;
  const int32_t outcome = ZA_ResolveReflection(owner, t);
  if (outcome == 0 || !t) return 0;
  // The amount is scaled by the caster's wisdom, not the receiver's, even when reflection makes
  // the caster the receiver.
  t->AddHP(&owner, owner.ScaleByWisdom(SpellProcPower(action)), 0, true);
  return outcome;
}
