#pragma once
#include <cstdint>

#include "Adventure/ZA_ActionProc.h"

// "CreateSpell": hands the human caster the skill, spell, item or monster
// the typed name names, looked up in that order. Free, silent and unseen.
// An item lands on the caster's cell and a monster on the cell in front of
// it; nothing is made that could not be placed there.
class ZA_CreateSpellProc : public ZA_ActionProc {
 public:
  int32_t TypeCode() const override { return 37; }
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override;
};
