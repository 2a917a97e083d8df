// Behaviour patterns: the monster, start and stop, the turn timer, and the
// basic pattern's idle walk.
#include "Adventure/ZA_ActPattern.h"

#include <algorithm>

#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Rand.h"
#include "Adventure/ZA_ServerServices.h"

void ZA_ActPattern::SetMonster(ZA_LivingObject* monster) {
  monster_ = monster;
  if (monster) monster->SetAttackTarget(nullptr);
}

void ZA_ActPattern::ArmTurn() { SetTimer(kTurnTimer, static_cast<uint32_t>(std::max(interval_, 0))); }

void ZA_ActPattern::Start() {
  if (started_) return;
  started_ = 1;
  ArmTurn();
}

void ZA_ActPattern::Stop() {
  if (!started_) return;
  OnDeath();
  started_ = 0;
  KillAllTimers();
}

bool ZA_ActPattern::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kTurnTimer) return true;
  ArmTurn();
  if (ZA_IsMovieShowing()) return true;
  // The turn may delete this pattern: nothing of it is touched afterwards.
  Act();
  return true;
}

void ZA_BasicActPattern::Act() {
  ZA_LivingObject* monster = GetMonster();
  if (!monster || monster->GetActivity() != ZA_LivingObject::kIdle) return;
  const int32_t r = ZA_Rand();
  if (r % 2 == 0)
    monster->Move(monster->GetDirection());
  else
    monster->ChangeDir(ZA_Rand() % 4);
}
