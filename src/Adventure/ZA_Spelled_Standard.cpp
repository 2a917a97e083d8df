// The standard timed effects that spells put on living objects: the rules
// their rows give, the poison's damage and the coma's drain and death.
#include "Adventure/ZA_Spelled_Standard.h"

#include <algorithm>

namespace {
int32_t StandardSpelledClamp32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
}  // namespace

ZA_Spelled_Standard::ZA_Spelled_Standard(const ZA_StandardSpelledRow& row, std::string_view name, uint16_t kind,
                                         int32_t duration, int32_t period, int32_t value, uint32_t effectObjectId,
                                         int32_t effectNumber, int32_t effectPeriod)
    : ZA_Spelled_Duration_And_Arg_And_Effect(row.code, name, kind, duration, period, value, effectObjectId,
                                             effectNumber, effectPeriod),
      row_(row) {}

bool ZA_Spelled_Standard::HandleEvent(const ZA_SpelledEvent& event) {
  using Ends = ZA_StandardSpelledRow::Ends;
  const bool cureOfCode = event.kind == ZA_SpelledEvent::kCure && event.code == GetCode();
  switch (row_.ends) {
    case Ends::kNever:
      return true;
    case Ends::kCureOfCode:
      return !cureOfCode;
    case Ends::kCureOfCodeAndValue:
      return !(cureOfCode && event.power == GetValue());
    case Ends::kCureOfCodeAndValueOrHitAtOne:
      if (event.kind == ZA_SpelledEvent::kHit) return GetValue() != 1;
      return !(cureOfCode && event.power == GetValue());
  }
  return true;
}

void ZA_Spelled_Standard::ApplyFlag(ZA_LivingObject& owner) {
  owner.AddStateFlags(row_.flags);
  if (row_.armourSign != 0) owner.AddArmourAdjustment(int64_t{row_.armourSign} * GetValue());
}

bool ZA_PoisonSpelled::OnPeriod(ZA_LivingObject& owner) {
  owner.TakeDamage(nullptr, StandardSpelledClamp32(int64_t{owner.GetMaxHP()} * 2 / 100), 0, true);
  owner.SendHPBar(0);
  return true;
}

bool ZA_StunSpelled::Tick(ZA_LivingObject& owner) {
  // A coma whose duration is no multiple of its period runs out between two
  // period ends; it must end in death as on its last period, or the object
  // would live on at the HP that put it into the coma.
  const bool runsOut = GetRemaining() <= 0 && GetDuration() >= 1;
  const bool alive = ZA_StandardSpelledOf::Tick(owner);
  if (runsOut) owner.SetTimer(ZA_LivingObject::kHPExhaustedTimer, ZA_LivingObject::kHPExhaustedDelay);
  return alive;
}

bool ZA_StunSpelled::OnPeriod(ZA_LivingObject& owner) {
  // An unlimited coma only drains; it never runs out.
  if (GetDuration() <= 0 || GetRemaining() > 1) {
    const int64_t mp = owner.GetMP();
    const int64_t drain = std::min<int64_t>(owner.GetMaxMP() / 20, mp);
    owner.SetMP(StandardSpelledClamp32(mp - drain));
    return true;
  }
  owner.SetTimer(ZA_LivingObject::kHPExhaustedTimer, ZA_LivingObject::kHPExhaustedDelay);
  return false;
}
