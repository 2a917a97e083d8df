#pragma once
#include <cstdint>

#include "Adventure/ZA_ActionProc.h"

// "SneakMoveSkill": the user jumps behind the living object in front of it,
// or beside it when the cell behind cannot be entered, and turns to face
// it. Nothing happens when nobody stands in front or no such cell is free.
// The jump shows no motion, sound or picture and asks nothing of the
// object's target class, group or whether it may be targeted.
//
// A user with a running behaviour pattern keeps it: the jump takes it off
// the map and on again, which stops the pattern, so it is started again.
class ZA_SneakMoveSkillProc : public ZA_ActionProc {
 public:
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override;
  int32_t TypeCode() const override { return 14; }
};
