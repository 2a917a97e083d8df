#pragma once
#include <cstdint>

#include "Adventure/ZA_ActionProc.h"

// The skill procedures that hurt the objects of their area: the damaging
// skills, the two that need a fitting weapon, the stab from behind, and the
// skills that pay with their user's HP. Every one walks the target skill
// flow; each overrides only its effect on one target, and the two weapon
// skills add their check in front of the flow.

// The shared effect of the damaging skills: the skill's damage (130 percent
// of the owner's attack power through the target's armour, the skill's
// percentage and the natures) delivered as a physical hit. Always true.
bool ZA_ApplySkillDamage(ZA_LivingObject& owner, ZA_Action& action, ZA_LivingObject& target);

// Texts of the weapon skills, in the game's code page.
namespace za_damage_skill_texts {
inline constexpr const char kWeaponNotSuitable[] = "무기가 적당하지 않습니다";
}  // namespace za_damage_skill_texts

// "WindBladeSkill".
class ZA_WindBladeSkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 2; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "MegaBladeSkill".
class ZA_MegaBladeSkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 3; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "QuadAttackSKill", spelled so by the data.
class ZA_QuadAttackSkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 8; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "SideKick2Skill".
class ZA_SideKick2SkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 16; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "MagicAttackSkill": a physical hit despite its name.
class ZA_MagicAttackSkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 18; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "TwistStabSkill": a human must wield a projectile weapon. An unfit weapon
// is told to the owner and stops the use before anything else, even before
// a sleeping owner would be told it sleeps.
class ZA_TwistStabSkillProc : public ZA_TargetSkillProc {
 public:
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override;
  int32_t TypeCode() const override { return 9; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "KickSkill": a human kicks bare-handed, with a piece that is no weapon in
// the weapon slot, or with a monk weapon; any other weapon is unfit, told as
// for the twist stab.
class ZA_KickSkillProc : public ZA_TargetSkillProc {
 public:
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override;
  int32_t TypeCode() const override { return 13; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "BackStabSkill": the skill damage, unless the target faces the attacker
// along the axis the attacker stands on. Only the x side is tested against
// up and down and the y side against left and right, so a target that
// looks sideways at its attacker is still stabbed.
class ZA_BackStabSkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 11; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "MadSoulAttackSkill": the owner gives up nine tenths of its HP and the
// target takes all of it, with no armour, percentage or nature. Each target
// of an area takes its share of what the one before left.
class ZA_MadSoulAttackSkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 4; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "KillerInstinctSkill": as the mad soul attack, but the target takes only
// eight tenths of the HP given up.
class ZA_KillerInstinctSkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 12; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "BloodTransferSkill": an owner above 100 HP gives the target up to 100 HP
// and loses what the target really gained.
class ZA_BloodTransferSkillProc : public ZA_TargetSkillProc {
 public:
  int32_t TypeCode() const override { return 19; }
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};
