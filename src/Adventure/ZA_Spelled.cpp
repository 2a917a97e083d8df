// Timed effects: counting their time, the time level shown to the player,
// the periodic picture and the built-in regeneration.
#include "Adventure/ZA_Spelled.h"

#include <algorithm>

#include "Adventure/ZA_EffectPackets.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Storable.h"

// ZA_CutText limits the name to kMaxNameBytes on a character boundary.
ZA_Spelled::ZA_Spelled(int32_t code, std::string_view name, uint16_t kind, int32_t value)
    : value_(value), code_(code), name_(ZA_CutText(name, kMaxNameBytes)), kind_(kind) {}

// Remaining time starts at the full duration, so a fresh limited effect shows time level 6.
ZA_Spelled_Duration_And_Arg::ZA_Spelled_Duration_And_Arg(int32_t code, std::string_view name, uint16_t kind,
                                                         int32_t duration, int32_t period, int32_t value)
    : ZA_Spelled(code, name, kind, value), period_(period), duration_(duration), remaining_(duration) {}

// A duration of 0 or less shows full time (6); none left shows 0. Otherwise left is capped at
// duration-1 so a full timer gives 6, not 7. Example with duration 100: remaining 100 gives
// 99*6/100+1 = 6, remaining 17 gives 2, and remaining 1 gives 1. The 64-bit product avoids
// overflow.
int32_t ZA_Spelled_Duration_And_Arg::GetTimeLevel() const {
  if (duration_ <= 0) return 6;
  if (remaining_ <= 0) return 0;
  const int64_t left = std::min<int64_t>(remaining_, int64_t{duration_} - 1);
  return static_cast<int32_t>(std::clamp<int64_t>(left * 6 / duration_ + 1, 1, 6));
}

bool ZA_Spelled_Duration_And_Arg::Tick(ZA_LivingObject& owner) {
  // A limited effect is reported as ended only on the tick after remaining reaches 0. With
  // duration 3 it lives three ticks and ends on the fourth.
  if (remaining_ <= 0 && duration_ >= 1) return false;
  // An unlimited effect keeps counting down; nothing reads it, and it stops
  // at the bottom instead of wrapping.
  if (remaining_ > INT32_MIN) --remaining_;
  // The counter returns to 0 every period ticks. With period 10, OnPeriod runs on ticks 10, 20 and
  // so on; with a period of 1 or less it runs on every tick.
  if (++periodCounter_ >= period_) periodCounter_ = 0;
  return periodCounter_ == 0 ? OnPeriod(owner) : true;
}

ZA_Spelled_Duration_And_Arg_And_Effect::ZA_Spelled_Duration_And_Arg_And_Effect(
    int32_t code, std::string_view name, uint16_t kind, int32_t duration, int32_t period, int32_t value,
    uint32_t effectObjectId, int32_t effectNumber, int32_t effectPeriod)
    : ZA_Spelled_Duration_And_Arg(code, name, kind, duration, period, value),
      effectNumber_(effectNumber),
      effectObjectId_(effectObjectId),
      effectPeriod_(effectPeriod) {}

bool ZA_Spelled_Duration_And_Arg_And_Effect::Tick(ZA_LivingObject& owner) {
  // The picture counter advances before the base tick, so the picture also shows on the tick that
  // ends the effect. With an effect period of 3 it shows on ticks 3, 6 and so on.
  if (++effectCounter_ >= effectPeriod_) effectCounter_ = 0;
  if (effectCounter_ == 0 && effectObjectId_ != 0)
    ZA_SendObjectEffect(effectObjectId_, static_cast<uint16_t>(effectNumber_), 0, 0);
  return ZA_Spelled_Duration_And_Arg::Tick(owner);
}

// A duration of 0 makes the regeneration unlimited. Its value is 0 and its name and kind are
// fixed.
ZA_FDRegenerationSpelled::ZA_FDRegenerationSpelled(int32_t period, int32_t divisor)
    : ZA_Spelled_Duration_And_Arg(kCode, za_texts::kRegenerationName, kKind, 0, period, 0), divisor_(divisor) {}

bool ZA_FDRegenerationSpelled::OnPeriod(ZA_LivingObject& owner) {
  // A divisor below 1 makes each period do nothing, which also avoids dividing by zero.
  if (divisor_ < 1) return true;
  // With a max HP of 200 and a divisor of 20, each period gives back 10 HP. The MP sum is widened
  // to 64 bits and clamped, so it cannot overflow.
  owner.AddHP(nullptr, owner.GetMaxHP() / divisor_, -1, false);
  if (!(owner.GetStateFlags() & ZA_LivingObject::kComa)) {
    owner.SetMP(static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{owner.GetMP()} + owner.GetMaxMP() / divisor_, INT32_MIN, INT32_MAX)));
  }
  return true;
}
