#pragma once
#include <cstdint>
#include <string_view>

#include "Adventure/ZA_ActionProc.h"

class ZA_Spelled;

// The effect procedures of the spell definitions, one class per key, and
// the rule by which a spell puts a timed effect on its target or on its
// caster. The procedure registry makes the classes.

// What one timed-effect spell puts where: the effect's code and class, who
// receives it, its period in ticks, whether its periodic picture shows on
// the receiver, and whether laying it on counts as a touch (the receiver's
// last attacker becomes the caster and its HP bar is shown).
struct ZA_TimedEffectSpellRow {
  enum class Receiver : uint8_t { kTarget, kCaster };
  using Make = ZA_Spelled* (*)(std::string_view name, uint16_t kind, int32_t duration, int32_t period, int32_t value,
                               uint32_t effectObjectId, int32_t effectNumber);

  const char* key;
  int32_t code;
  Make make;
  Receiver receiver;
  int32_t period;
  bool picture;
  bool touch;
};

// A new effect of class E from the row's arguments.
template <class E>
ZA_Spelled* ZA_MakeTimedEffect(std::string_view name, uint16_t kind, int32_t duration, int32_t period, int32_t value,
                               uint32_t effectObjectId, int32_t effectNumber) {
  return new E(name, kind, duration, period, value, effectObjectId, effectNumber);
}

namespace za_timed_spell_rows {
extern const ZA_TimedEffectSpellRow kStun;
}  // namespace za_timed_spell_rows

// The timed-effect rule. A target row tests the target (already under the
// effect, reflection) and may land on the caster; a caster row refuses a
// caster already under it. The effect takes the spell's name, icon,
// duration (100 ticks for an action that is no spell) and power (0) as its
// value; an effect the receiver refuses is dropped and the spell still
// counts as applied. The answer is the ApplyEffect outcome: 0 none, 1 on
// the target (or, for a caster row, on the caster), 2 turned back.
int32_t ZA_ApplyTimedEffect(const ZA_TimedEffectSpellRow& row, ZA_LivingObject& caster, ZA_Action& action,
                            ZA_LivingObject* target);

// "StunSpell": the coma a living object of a group casts on itself when
// its HP run out. The self spell flow without telling the caster what it
// cast.
class ZA_StunSpellProc : public ZA_SelfSpellProc {
 public:
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override;
  int32_t TypeCode() const override { return 27; }
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) override;
};

// "AttackSpell": magic damage scaled from the mana the cast took, through
// the target's armour and the nature held in the spell's power. A target
// that reflects spells turns it on the caster.
class ZA_AttackSpellProc : public ZA_TargetSpellProc {
 public:
  int32_t TypeCode() const override { return 38; }
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};

// "HealSpell": the spell's power, scaled by the caster's wisdom, added to
// the target's HP (none for the dead and the comatose). A target that
// reflects spells heals the caster instead.
class ZA_HealSpellProc : public ZA_TargetSpellProc {
 public:
  int32_t TypeCode() const override { return 30; }
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target) override;
};
