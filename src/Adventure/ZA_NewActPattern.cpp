// The data-driven behaviour pattern: its record and interval, home cell,
// danger message chain, and the coma job it keeps.
#include "Adventure/ZA_NewActPattern.h"

#include "Adventure/ZA_ActPatternData.h"
#include "Adventure/ZA_LivingObject.h"

void ZA_DecomaJob::SetMover(ZA_LivingObject* mover) {
  mover_ = mover;
  if (path_) path_->SetMover(mover);
}

ZA_NewActPattern::ZA_NewActPattern(const ZA_ActPatternData* record) : record_(record) {
  if (record) SetInterval(record->speed);
}

ZA_NewActPattern::~ZA_NewActPattern() = default;

void ZA_NewActPattern::SetHome(uint32_t x, uint32_t y) {
  homeX_ = x;
  homeY_ = y;
  if (homePath_) homePath_->SetDestination(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void ZA_NewActPattern::SetDanger(bool inDanger) {
  if (!inDanger) {
    dangerFlag_ = 0;
  } else if (!dangerFlag_) {
    dangerFlag_ = 1;
    SetTimer(kDangerTimer, kDangerDelay);
  }
}

bool ZA_NewActPattern::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id != kDangerTimer) return ZA_ActPattern::OnTimer(id, a, b);
  if (!dangerFlag_) return true;
  // Re-armed first, like the turn: the shout may reach code that stops or
  // replaces this pattern.
  SetTimer(kDangerTimer, kDangerDelay);
  if (ZA_LivingObject* monster = GetMonster(); monster && record_) monster->Say(kShoutMode, record_->dangerMessage);
  return true;
}
