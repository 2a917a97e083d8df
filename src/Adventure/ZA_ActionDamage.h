#pragma once
#include <cstdint>

class ZA_Action;
class ZA_LivingObject;

// What the effect procedures share for harming and spelling: damage through
// armour and nature, delivery of physical and magic hits with their blocks
// and reflections, and the tests a timed spell makes before it lands. Every
// result is clamped to the 32-bit range however large the powers are.

// The owner's attack power through the target's armour; 0 without owner.
int32_t ZA_CalcBaseDamage(const ZA_Action& action, const ZA_LivingObject& target);
// value scaled by the owner's intelligence, through the target's armour.
int32_t ZA_CalcScaledDamage(const ZA_Action& action, const ZA_LivingObject& target, int32_t value);
// A skill's damage percentage applied; any other action's damage unchanged.
int32_t ZA_ApplySkillPercent(const ZA_Action& action, int32_t damage);
// The plain attack's damage (plain) or a damaging skill's (130 percent).
int32_t ZA_CalcSkillDamage(const ZA_LivingObject& owner, const ZA_Action& action, const ZA_LivingObject& target,
                           bool plain);
// The skill damage through the owner's attack and the target's defence nature.
int32_t ZA_CalcNaturedSkillDamage(const ZA_LivingObject& owner, const ZA_Action& action, const ZA_LivingObject& target,
                                  bool plain);
// Scaled damage through a nature held as a wide number (a spell's power):
// a value outside 0..6 is no nature and leaves the damage whole.
int32_t ZA_CalcMagicDamage(const ZA_LivingObject& owner, const ZA_Action& action, const ZA_LivingObject& target,
                           int32_t attackNature, int32_t value);

// A physical hit: a target that reflects hits sends it back to the attacker
// (once), a physically immune victim blocks it. False when blocked.
bool ZA_DeliverPhysicalDamage(ZA_LivingObject& attacker, ZA_LivingObject& target, int32_t damage);
// A magic hit: a target immune to magic blocks it. False when blocked.
bool ZA_DeliverMagicDamage(ZA_LivingObject& caster, ZA_LivingObject& target, int32_t damage);

// Where a spell goes when the target may reflect it: 1 the target, 2 the
// caster (target replaced), 0 nowhere (both reflect; target replaced).
int32_t ZA_ResolveReflection(ZA_LivingObject& caster, ZA_LivingObject*& target);
// As ZA_ResolveReflection, and 0 when the object the spell would land on
// already carries an effect of the code.
int32_t ZA_ResolveSpellTarget(ZA_LivingObject& caster, ZA_LivingObject*& target, int32_t code, const ZA_Action& action);
// Whether the object carries an effect of the code; notified is told so.
bool ZA_IsAlreadyAffected(const ZA_LivingObject& notified, const ZA_LivingObject& object, int32_t code);

// Texts of the actions, in the game's code page.
namespace za_action_texts {
inline constexpr const char kBlocked[] = "공격이 방어되었습니다";
inline constexpr const char kYouBlocked[] = "공격을 방어했습니다";
inline constexpr const char kDamageReflected[] = "데미지가 반사되었습니다";
inline constexpr const char kMagicBlocked[] = "마법공격이 방어되었습니다";
inline constexpr const char kYouBlockedMagic[] = "마법공격을 방어했습니다";
inline constexpr const char kMagicCancelled[] = "마법이 상쇄되었습니다";
inline constexpr const char kReflected[] = "반사되었습니다";
inline constexpr const char kAlreadyUnder[] = "이미 걸려 있습니다[%s]";
inline constexpr const char kNoMana[] = "마나가 부족합니다.";
inline constexpr const char kYouCast[] = "%s을 외웠습니다";
inline constexpr const char kCastsOnYou[] = "%s(이/가) %s을(를) 겁니다.";
}  // namespace za_action_texts

// A message text of the format with one or two texts, cut on a character
// boundary to what a message packet carries.
void ZA_NotifyFormatted(const ZA_LivingObject& to, uint8_t type, const char* format, const char* a,
                        const char* b = nullptr);
