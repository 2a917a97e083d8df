// The damaging skill procedures: the skill damage rule, the weapon check of
// the twist stab and the kick, the stab from behind and the HP sacrifices.
#include "Adventure/ZA_DamageSkillProcs.h"

#include <algorithm>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_LivingObject.h"

namespace {

enum class DamageSkillWeapon : uint8_t { kProjectile, kBareOrMonk };

// Whether the owner may use a skill that needs the weapon; only humans
// wield one, so every other owner may. An unfit weapon is told.
bool DamageSkillWeaponFits(const ZA_LivingObject& owner, DamageSkillWeapon need) {
  const auto* human = dynamic_cast<const ZA_HumanObject*>(&owner);
  if (!human) return true;
  const ZA_EquipObject* piece = human->GetEquipment(ZA_EquipObject::kWeaponSlot);
  bool fits = false;
  if (need == DamageSkillWeapon::kProjectile)
    fits = dynamic_cast<const ZA_ProjectileObject*>(piece) != nullptr;
  else
    fits = !dynamic_cast<const ZA_WeaponObject*>(piece) || dynamic_cast<const ZA_MonkWeaponObject*>(piece);
  if (!fits) owner.NotifyMessage(3, za_damage_skill_texts::kWeaponNotSuitable);
  return fits;
}

int32_t DamageSkillClamp(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The owner gives up all its HP but a tenth and the target takes damage
// worked out from the HP before and the tenth kept; an owner below 10 HP
// has nothing to give.
void DamageSkillSacrifice(ZA_LivingObject& owner, ZA_LivingObject& target, int64_t tenths) {
  const int64_t hp = owner.GetHP();
  const int64_t rest = hp / 10;
  if (rest <= 0) return;
  // In 64 bits: eight times a large HP does not fit 32.
  ZA_DeliverPhysicalDamage(owner, target, DamageSkillClamp((tenths * hp - tenths * rest) / 10));
  owner.SetHP(static_cast<int32_t>(rest), true);
}

}  // namespace

bool ZA_ApplySkillDamage(ZA_LivingObject& owner, ZA_Action& action, ZA_LivingObject& target) {
  ZA_DeliverPhysicalDamage(owner, target, ZA_CalcNaturedSkillDamage(owner, action, target, false));
  return true;
}

bool ZA_WindBladeSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                          ZA_LivingObject& target) {
  (void)arg;
  return ZA_ApplySkillDamage(owner, action, target);
}

bool ZA_MegaBladeSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                          ZA_LivingObject& target) {
  (void)arg;
  return ZA_ApplySkillDamage(owner, action, target);
}

bool ZA_QuadAttackSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                           ZA_LivingObject& target) {
  (void)arg;
  return ZA_ApplySkillDamage(owner, action, target);
}

bool ZA_SideKick2SkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                          ZA_LivingObject& target) {
  (void)arg;
  return ZA_ApplySkillDamage(owner, action, target);
}

bool ZA_MagicAttackSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                            ZA_LivingObject& target) {
  (void)arg;
  return ZA_ApplySkillDamage(owner, action, target);
}

void ZA_TwistStabSkillProc::Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
  if (owner && !DamageSkillWeaponFits(*owner, DamageSkillWeapon::kProjectile)) return;
  ZA_TargetSkillProc::Use(owner, action, arg);
}

bool ZA_TwistStabSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                          ZA_LivingObject& target) {
  (void)arg;
  return ZA_ApplySkillDamage(owner, action, target);
}

void ZA_KickSkillProc::Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
  if (owner && !DamageSkillWeaponFits(*owner, DamageSkillWeapon::kBareOrMonk)) return;
  ZA_TargetSkillProc::Use(owner, action, arg);
}

bool ZA_KickSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                     ZA_LivingObject& target) {
  (void)arg;
  return ZA_ApplySkillDamage(owner, action, target);
}

bool ZA_BackStabSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                         ZA_LivingObject& target) {
  (void)arg;
  const int32_t ox = owner.GetX();
  const int32_t oy = owner.GetY();
  const int32_t tx = target.GetX();
  const int32_t ty = target.GetY();
  const uint8_t facing = target.GetDirection();  // 0 up, 1 right, 2 down, 3 left
  if ((ox < tx && facing == 0) || (ox > tx && facing == 2) || (oy < ty && facing == 3) || (oy > ty && facing == 1))
    return false;
  return ZA_ApplySkillDamage(owner, action, target);
}

bool ZA_MadSoulAttackSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                              ZA_LivingObject& target) {
  (void)action;
  (void)arg;
  DamageSkillSacrifice(owner, target, 10);
  return true;
}

bool ZA_KillerInstinctSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                               ZA_LivingObject& target) {
  (void)action;
  (void)arg;
  DamageSkillSacrifice(owner, target, 8);
  return true;
}

bool ZA_BloodTransferSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                              ZA_LivingObject& target) {
  (void)action;
  (void)arg;
  if (owner.GetHP() <= 100) return false;
  const int64_t before = target.GetHP();
  target.AddHP(&owner, 100, 0, true);
  // What the target really took: nothing when it is dead or in a coma, less
  // than 100 near its maximum.
  const int64_t gained = std::clamp<int64_t>(int64_t{target.GetHP()} - before, 0, 100);
  owner.SetHP(static_cast<int32_t>(owner.GetHP() - gained), true);
  return true;
}
