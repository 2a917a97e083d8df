// Behaviour patterns: owner, start and stop.
#include "Adventure/ZA_ActPattern.h"

#include <algorithm>

#include "Adventure/ZA_LivingObject.h"

void ZA_ActPattern::SetOwner(ZA_LivingObject* owner) {
  owner_ = owner;
  if (owner) owner->SetAttackTarget(nullptr);
}

void ZA_ActPattern::Start() {
  if (started_) return;
  started_ = 1;
  SetTimer(kTurnTimer, static_cast<uint32_t>(std::max(interval_, 0)));
}

void ZA_ActPattern::Stop() {
  if (!started_) return;
  OnDeath();
  started_ = 0;
  KillAllTimers();
}
