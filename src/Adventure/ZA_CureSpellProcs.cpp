// The heal-self, energy drain, distant attack, Armageddon, cure and recover
// spell procedures.
#include "Adventure/ZA_CureSpellProcs.h"

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Spelled.h"

namespace {

// The curse's code: the distant attack refuses a cursed target.
constexpr int32_t kDistantAttackRefusedCode = 150;

// Power 0 for an action that is not a spell or a spell without data, so such a use heals or cures
// with power 0.
int32_t CureSpellPower(const ZA_Action& action) {
  const auto* spell = dynamic_cast<const ZA_Spell*>(&action);
  return spell && spell->GetSpellData() ? spell->GetSpellData()->power : 0;
}

}  // namespace

// ---- HealSelfSpell ----

int32_t ZA_HealSelfSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)arg;
  owner.AddHP(nullptr, CureSpellPower(action), 0, true);
  // Any nonzero value counts as applied in the self spell flow.
  return 1;
}

// ---- DistantAttackSpell ----

int32_t ZA_DistantAttackSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                               ZA_LivingObject& target) {
  (void)arg;
  ZA_LivingObject* t = &target;
  // The resolver may redirect t to the caster or clear it. Its outcome is passed back so CastOn
  // reports a turned-back cast as such.
  const int32_t outcome = ZA_ResolveSpellTarget(owner, t, kDistantAttackRefusedCode, action);
  if (outcome == kNoEffect || !t) return kNoEffect;
  // Damage is computed against whichever object t names after resolution.
  t->TakeDamage(&owner, ZA_CalcBaseDamage(action, *t), 0, true);
  return outcome;
}

// ---- ArmageddonSpell ----

bool ZA_ArmageddonSpellProc::CastCheck(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)action;
  (void)arg;
  // Cleared first, so a refused cast leaves 0 in spentMana_ rather than an earlier use's amount.
  spentMana_ = 0;
  // Zero or negative MP refuses the cast.
  if (owner.GetMP() <= 0) {
    owner.NotifyMessage(1, za_action_texts::kNoMana);
    return false;
  }
  // Example: a caster with 37 MP sets spentMana_ to 37 and drops to 0 MP. Each target's damage is
  // then scaled from that 37.
  spentMana_ = owner.GetMP();
  owner.SetMP(0);
  return true;
}

int32_t ZA_ArmageddonSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                            ZA_LivingObject& target) {
  (void)arg;
  ZA_LivingObject* t = &target;
  const int32_t outcome = ZA_ResolveReflection(owner, t);
  if (outcome == kNoEffect || !t) return kNoEffect;
  ZA_DeliverMagicDamage(owner, *t, ZA_CalcMagicDamage(owner, action, *t, kAttackNature, spentMana_));
  return outcome;
}

// ---- the cures ----

int32_t ZA_CureSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                      ZA_LivingObject& target) {
  (void)arg;
  ZA_LivingObject* t = &target;
  const int32_t outcome = ZA_ResolveReflection(owner, t);
  if (outcome == kNoEffect || !t) return kNoEffect;
  // The subclass's code chooses which effect is offered the cure: 150, 202, 185 or 133.
  t->NotifySpelled(ZA_SpelledEvent::MakeCure(code_, CureSpellPower(action)));
  return outcome;
}

bool ZA_RemoveSleepSpellProc::CanAct(const ZA_LivingObject& owner, uint32_t stateFlags) const {
  // Only the sleep bit is cleared before the base check; a comatose owner is still refused.
  return ZA_CureSpellProc::CanAct(owner, stateFlags & ~ZA_LivingObject::kAsleep);
}

int32_t ZA_RemoveFreezeSelfSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)arg;
  // The cure code 219 goes to the caster itself; there is no reflection step.
  owner.NotifySpelled(ZA_SpelledEvent::MakeCure(kCureCode, CureSpellPower(action)));
  return 1;
}

// ---- RecoverSpell ----

int32_t ZA_RecoverSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                         ZA_LivingObject& target) {
  (void)arg;
  ZA_LivingObject* t = &target;
  const int32_t outcome = ZA_ResolveReflection(owner, t);
  if (outcome == kNoEffect || !t) return kNoEffect;
  // The coma ends first, so the heal that follows is taken.
  t->NotifySpelled(ZA_SpelledEvent::MakeCure(kCureCode, CureSpellPower(action)));
  // Integer division rounds down: a target with 75 maximum HP gets 37, with the caster given as
  // the source.
  t->AddHP(&owner, t->GetMaxHP() / 2, 0, true);
  return outcome;
}
