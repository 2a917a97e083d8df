#pragma once
#include <cstdint>

#include "Adventure/ZA_ActionProc.h"

// The effect procedures of the skill definitions, one class per key; the
// procedure registry makes them.

// "PlainAttackSkill": the basic attack every living object uses. It hits
// every object of its area that may be targeted, the user too when the area
// holds the user's cell, and shows its motion and sound even when it hits
// nothing. It reports no cool-down.
class ZA_PlainAttackSkillProc : public ZA_ActionProc {
 public:
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override;
  int32_t TypeCode() const override { return 1; }
};
