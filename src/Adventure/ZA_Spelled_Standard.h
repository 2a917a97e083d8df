#pragma once
#include <cstdint>
#include <string_view>

#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Spelled.h"

// What tells one standard effect from another: its type code, the slot it
// prefers, the state bits it sets, whether its value counts into the armour
// modifier, and which events end it.
struct ZA_StandardSpelledRow {
  enum class Ends : uint8_t {
    kNever,
    // A cure of the effect's code, whatever its power.
    kCureOfCode,
    // A cure of the effect's code whose power equals the effect's value.
    kCureOfCodeAndValue,
    // As kCureOfCodeAndValue, or any hit when the value is 1 (a light sleep).
    kCureOfCodeAndValueOrHitAtOne,
  };

  int32_t code;
  int32_t fixedSlot;
  uint32_t flags;
  // +1 adds the value to the armour modifier, -1 subtracts it, 0 leaves it.
  int32_t armourSign;
  Ends ends;
};

namespace za_spelled_rows {
using Ends = ZA_StandardSpelledRow::Ends;
using L = ZA_LivingObject;
inline constexpr ZA_StandardSpelledRow kPoison{133, 1, L::kPoisoned, 0, Ends::kCureOfCode};
inline constexpr ZA_StandardSpelledRow kCurse{150, 2, L::kCursed, +1, Ends::kCureOfCodeAndValue};
inline constexpr ZA_StandardSpelledRow kBless{168, 3, L::kBlessed, -1, Ends::kCureOfCodeAndValue};
inline constexpr ZA_StandardSpelledRow kBlind{185, 4, L::kBlind, 0, Ends::kCureOfCode};
inline constexpr ZA_StandardSpelledRow kSleep{202, 5, L::kAsleep, 0, Ends::kCureOfCodeAndValueOrHitAtOne};
inline constexpr ZA_StandardSpelledRow kFreeze{219, 6, L::kFrozen, 0, Ends::kCureOfCode};
inline constexpr ZA_StandardSpelledRow kStun{237, 7, L::kComa, 0, Ends::kCureOfCode};
inline constexpr ZA_StandardSpelledRow kTrans{255, 8, L::kHidden, 0, Ends::kNever};
inline constexpr ZA_StandardSpelledRow kImmortal{272, 9, L::kPhysicalImmortal | L::kImmortal, 0, Ends::kNever};
inline constexpr ZA_StandardSpelledRow kPhysicalImmortal{290, 10, L::kPhysicalImmortal, 0, Ends::kNever};
inline constexpr ZA_StandardSpelledRow kReflectDamage{308, 11, L::kReflectDamage, 0, Ends::kNever};
inline constexpr ZA_StandardSpelledRow kReflect{327, 12, L::kReflectSpell, 0, Ends::kNever};
inline constexpr ZA_StandardSpelledRow kShield{346, 13, L::kShielded, 0, Ends::kNever};
}  // namespace za_spelled_rows

// A timed effect that a spell puts on a living object, described by its
// row; it prefers the row's slot, shows its picture every ten ticks and,
// unless its class says otherwise, does nothing at its period ends.
class ZA_Spelled_Standard : public ZA_Spelled_Duration_And_Arg_And_Effect {
 public:
  static constexpr int32_t kEffectPeriod = 10;

  ZA_Spelled_Standard(const ZA_StandardSpelledRow& row, std::string_view name, uint16_t kind, int32_t duration,
                      int32_t period, int32_t value, uint32_t effectObjectId, int32_t effectNumber,
                      int32_t effectPeriod = kEffectPeriod);

  bool HandleEvent(const ZA_SpelledEvent& event) override;
  void ApplyFlag(ZA_LivingObject& owner) override;
  int32_t GetFixedSlot() const override { return row_.fixedSlot; }
  bool OnPeriod(ZA_LivingObject&) override { return true; }

 private:
  const ZA_StandardSpelledRow& row_;
};

// The constructor every concrete standard effect shares: the spell gives
// the name, icon, duration, period, value and the picture.
template <const ZA_StandardSpelledRow& Row>
class ZA_StandardSpelledOf : public ZA_Spelled_Standard {
 public:
  static constexpr int32_t kCode = Row.code;

  ZA_StandardSpelledOf(std::string_view name, uint16_t kind, int32_t duration, int32_t period, int32_t value,
                       uint32_t effectObjectId, int32_t effectNumber)
      : ZA_Spelled_Standard(Row, name, kind, duration, period, value, effectObjectId, effectNumber) {}
};

// Every period: 2 percent of the maximum HP as damage (a hit, so it wakes a
// light sleep), then the HP bar once more.
class ZA_PoisonSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kPoison> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
  bool OnPeriod(ZA_LivingObject& owner) override;
};

// The coma: every period drains 5 percent of the maximum MP; running out
// ends in death (timer 2 of the owner). Only a cure ends it without one.
class ZA_StunSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kStun> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
  bool Tick(ZA_LivingObject& owner) override;
  bool OnPeriod(ZA_LivingObject& owner) override;
};

class ZA_CurseSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kCurse> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
};
class ZA_BlessSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kBless> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
};
class ZA_BlindSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kBlind> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
};
class ZA_SleepSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kSleep> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
};
class ZA_FreezeSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kFreeze> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
};
class ZA_TransSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kTrans> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
};
class ZA_ImmortalSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kImmortal> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
};
class ZA_PhysicalImmortalSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kPhysicalImmortal> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
};
class ZA_ReflectDamageSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kReflectDamage> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
};
class ZA_ReflectSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kReflect> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
};
class ZA_ShieldSpelled final : public ZA_StandardSpelledOf<za_spelled_rows::kShield> {
 public:
  using ZA_StandardSpelledOf::ZA_StandardSpelledOf;
};
