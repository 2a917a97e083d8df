// The skills that cast a spell on their target or on their user.
#include "Adventure/ZA_SpellSkillProcs.h"

#include "Adventure/ZA_DamageSkillProcs.h"
#include "Adventure/ZA_LivingObject.h"

bool ZA_FreezeSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                       ZA_LivingObject& target) {
  (void)action;
  (void)arg;
  // The skill's action data plays no part: only the key picks the spell. True is returned whether
  // or not a spell of that key exists or lands.
  ZA_CastTransientSpell(za_spell_skill_keys::kFreeze, owner, target);
  return true;
}

bool ZA_FreezeAttackSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                             ZA_LivingObject& target) {
  (void)action;
  (void)arg;
  // The sleep key, not the freeze key, is cast here.
  ZA_CastTransientSpell(za_spell_skill_keys::kSleep, owner, target);
  return true;
}

bool ZA_PoisonAttackSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                             ZA_LivingObject& target) {
  (void)arg;
  // The damage comes first. The poison follows on the same target whatever the damage outcome was.
  ZA_ApplySkillDamage(owner, action, target);
  ZA_CastTransientSpell(za_spell_skill_keys::kPoison, owner, target);
  return true;
}

bool ZA_RemoveFreezeSkillProc::ApplyToSelf(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)action;
  (void)arg;
  // The owner is both caster and target, so the spell's own target rules see the user on itself.
  ZA_CastTransientSpell(za_spell_skill_keys::kThaw, owner, owner);
  return true;
}

bool ZA_PhysicalImmortalSkillProc::ApplyToSelf(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)action;
  (void)arg;
  // Like the thaw, this is cast by the user on the user, and true is returned regardless of the
  // spell's result.
  ZA_CastTransientSpell(za_spell_skill_keys::kPhysicalImmortal, owner, owner);
  return true;
}
