// Damage through armour and nature, hit delivery, blocks and reflections.
#include "Adventure/ZA_ActionDamage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Nature.h"
#include "Adventure/ZA_Spelled.h"
#include "Adventure/ZA_Storable.h"

namespace {

constexpr int32_t kActionDamageArmourLow = -100;
constexpr int32_t kActionDamageArmourHigh = 100;
// What the u16 length of a message packet carries of a text.
constexpr size_t kActionMessageBytes = 0xFFFF;

// Saturates a 64-bit product to the int32 range, so percent factors cannot wrap around.
int32_t ActionDamageClamp(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// value through the target's armour: none at the lower bound, all at the
// upper, rounded to nearest with halves to even.
int32_t ActionDamageThroughArmour(int32_t value, const ZA_LivingObject& target) {
  // Armour 0 gives a factor of (0+100)/200 = 0.5, so 25 damage becomes 12.5 and rounds to 12.
  // Armour outside -100 to 100 gives a factor below 0 or above 1, and the factor is not clamped.
  const double factor = static_cast<double>(int32_t{target.GetArmorClass()} - kActionDamageArmourLow) /
                        static_cast<double>(kActionDamageArmourHigh - kActionDamageArmourLow);
  const double scaled = std::nearbyint(static_cast<double>(value) * factor);
  // The result saturates here instead of casting an out-of-range double to int.
  if (scaled >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (scaled <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<int32_t>(scaled);
}

// A nature held wider than a byte: a value outside the table is no nature
// (never wrapped into it).
int8_t ActionDamageNature(int32_t nature) {
  return nature >= 0 && nature <= 6 ? static_cast<int8_t>(nature) : int8_t{-1};
}

}  // namespace

void ZA_NotifyFormatted(const ZA_LivingObject& to, uint8_t type, const char* format, const char* a, const char* b) {
  // Null arguments are printed as empty strings.
  if (!a) a = "";
  if (!b) b = "";
  // The first call only measures the formatted length; a formatting error gives a negative count,
  // and then nothing is sent.
  const int needed = std::snprintf(nullptr, 0, format, a, b);
  if (needed < 0) return;
  // One extra byte holds the terminator that snprintf writes; it is trimmed off right after.
  std::string text(static_cast<size_t>(needed) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, a, b);
  text.resize(static_cast<size_t>(needed));
  // The text is trimmed to what the message's u16 length field can carry.
  text.resize(ZA_CutText(text, kActionMessageBytes).size());
  to.NotifyMessage(type, text.c_str());
}

int32_t ZA_CalcBaseDamage(const ZA_Action& action, const ZA_LivingObject& target) {
  const ZA_LivingObject* owner = action.GetOwner();
  // An action with no owner deals no damage.
  if (!owner) return 0;
  return ActionDamageThroughArmour(owner->GetAttackPower(), target);
}

int32_t ZA_CalcScaledDamage(const ZA_Action& action, const ZA_LivingObject& target, int32_t value) {
  const ZA_LivingObject* owner = action.GetOwner();
  if (!owner) return 0;
  // The value is scaled by the owner's intelligence first, and only then put through armour.
  return ActionDamageThroughArmour(owner->ScaleByIntelligence(value), target);
}

int32_t ZA_ApplySkillPercent(const ZA_Action& action, int32_t damage) {
  const auto* skill = dynamic_cast<const ZA_Skill*>(&action);
  // Actions that are not skills, and skills without data, pass the damage through unchanged.
  if (!skill || !skill->GetSkillData()) return damage;
  // Damage 40 at 150 percent gives 60; integer division truncates toward zero.
  return ActionDamageClamp(int64_t{damage} * skill->GetSkillData()->damagePercent / 100);
}

int32_t ZA_CalcSkillDamage(const ZA_LivingObject& owner, const ZA_Action& action, const ZA_LivingObject& target,
                           bool plain) {
  (void)owner;
  const int32_t d = ZA_ApplySkillPercent(action, ZA_CalcBaseDamage(action, target));
  // A hit that is not plain is worth 130 percent, so 60 becomes 78.
  return ActionDamageClamp(int64_t{d} * (plain ? 100 : 130) / 100);
}

int32_t ZA_CalcNaturedSkillDamage(const ZA_LivingObject& owner, const ZA_Action& action, const ZA_LivingObject& target,
                                  bool plain) {
  // The nature modifier is applied last, after armour, the skill percent and the plain factor.
  return ZA_ApplyNatureModifier(ActionDamageNature(owner.GetAttackNature()),
                                ActionDamageNature(target.GetDefenceNature()),
                                ZA_CalcSkillDamage(owner, action, target, plain));
}

int32_t ZA_CalcMagicDamage(const ZA_LivingObject& owner, const ZA_Action& action, const ZA_LivingObject& target,
                           int32_t attackNature, int32_t value) {
  (void)owner;
  // The attack nature comes from the caller, not from the owner; the defence nature comes from the
  // target.
  return ZA_ApplyNatureModifier(ActionDamageNature(attackNature), ActionDamageNature(target.GetDefenceNature()),
                                ZA_CalcScaledDamage(action, target, value));
}

bool ZA_DeliverPhysicalDamage(ZA_LivingObject& attacker, ZA_LivingObject& target, int32_t damage) {
  ZA_LivingObject* victim = &target;
  // When the target reflects damage, the attacker takes the hit itself, and the protection check
  // is made on the attacker.
  const bool reflected = (target.GetStateFlags() & ZA_LivingObject::kReflectDamage) != 0;
  if (reflected) victim = &attacker;
  if (victim->GetStateFlags() & ZA_LivingObject::kPhysicalImmortal) {
    // When a reflected hit lands on a protected attacker, the attacker gets only the "you blocked"
    // message.
    if (victim != &attacker) attacker.NotifyMessage(1, za_action_texts::kBlocked);
    victim->NotifyMessage(1, za_action_texts::kYouBlocked);
    return false;
  }
  // Returns true whenever damage is dealt, whether or not it was reflected.
  victim->TakeDamage(&attacker, damage, 0, true);
  if (reflected) attacker.NotifyMessage(1, za_action_texts::kDamageReflected);
  return true;
}

bool ZA_DeliverMagicDamage(ZA_LivingObject& caster, ZA_LivingObject& target, int32_t damage) {
  // Only kImmortal is checked here; spell reflection is handled by the resolve functions below.
  if (target.GetStateFlags() & ZA_LivingObject::kImmortal) {
    if (&target != &caster) caster.NotifyMessage(1, za_action_texts::kMagicBlocked);
    target.NotifyMessage(1, za_action_texts::kYouBlockedMagic);
    return false;
  }
  target.TakeDamage(&caster, damage, 0, true);
  return true;
}

namespace {

// The target reflects: the spell turns to the caster, or cancels out when
// the caster reflects too.
int32_t ActionDamageTurnBack(ZA_LivingObject& caster, ZA_LivingObject*& target) {
  // The target is redirected to the caster before the caster's own reflection is checked, so on a
  // result of 0 it still points at the caster.
  target = &caster;
  if (caster.GetStateFlags() & ZA_LivingObject::kReflectSpell) {
    caster.NotifyMessage(1, za_action_texts::kMagicCancelled);
    return 0;
  }
  caster.NotifyMessage(1, za_action_texts::kReflected);
  // A result of 2 means the spell now goes to the caster.
  return 2;
}

}  // namespace

int32_t ZA_ResolveReflection(ZA_LivingObject& caster, ZA_LivingObject*& target) {
  // The result is 0 for no target, 1 for the target as given, or 2 or 0 from the turn-back.
  if (!target) return 0;
  if (!(target->GetStateFlags() & ZA_LivingObject::kReflectSpell)) return 1;
  return ActionDamageTurnBack(caster, target);
}

int32_t ZA_ResolveSpellTarget(ZA_LivingObject& caster, ZA_LivingObject*& target, int32_t code,
                              const ZA_Action& action) {
  (void)action;
  if (!target) return 0;
  // A target that is already under this effect refuses it, and the caster is told.
  if (ZA_IsAlreadyAffected(caster, *target, code)) return 0;
  if (!(target->GetStateFlags() & ZA_LivingObject::kReflectSpell)) return 1;
  if (ActionDamageTurnBack(caster, target) == 0) return 0;
  // After a turn-back, a caster already under the effect is told about it and the spell is
  // dropped.
  return ZA_IsAlreadyAffected(caster, caster, code) ? 0 : 2;
}

bool ZA_IsAlreadyAffected(const ZA_LivingObject& notified, const ZA_LivingObject& object, int32_t code) {
  int32_t slot = -1;
  // FindSpelledSlot fills slot; with no match, the object counts as unaffected and no message is
  // sent.
  if (!object.FindSpelledSlot(code, slot)) return false;
  const ZA_Spelled* effect = object.GetSpelled(slot);
  // The notified object hears the effect's name, or an empty name when the slot holds no effect.
  ZA_NotifyFormatted(notified, 1, za_action_texts::kAlreadyUnder, effect ? effect->GetName().c_str() : "");
  return true;
}
