#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class ZA_LivingObject;

// What happens to a living object that its timed effects may answer to: a
// hit (damage above 0) or a cure of a code with a power.
struct ZA_SpelledEvent {
  static constexpr int32_t kHit = 0;
  static constexpr int32_t kCure = 1;

  int32_t code = 0;
  int32_t power = 0;
  int32_t kind = kHit;

  static ZA_SpelledEvent MakeHit() { return ZA_SpelledEvent{}; }
  static ZA_SpelledEvent MakeCure(int32_t code, int32_t power) { return ZA_SpelledEvent{code, power, kCure}; }
};

// A timed effect on a living object (poison, sleep, the built-in
// regeneration, ...). The object holds up to sixteen, ticks them every world
// tick, offers them hits and cures, and rebuilds its state flags from them.
// An effect owns nothing; the object deletes it when it ends.
class ZA_Spelled {
 public:
  static constexpr size_t kMaxNameBytes = 255;

  // A longer name is cut to 255 bytes on a character boundary.
  ZA_Spelled(int32_t code, std::string_view name, uint16_t kind, int32_t value);
  virtual ~ZA_Spelled() = default;
  ZA_Spelled(const ZA_Spelled&) = delete;
  ZA_Spelled& operator=(const ZA_Spelled&) = delete;

  // 0 (ended) to 6 (full time left).
  virtual int32_t GetTimeLevel() const = 0;
  // One world tick; false once the effect has run out.
  virtual bool Tick(ZA_LivingObject& owner) = 0;
  // false when the event ends the effect.
  virtual bool HandleEvent(const ZA_SpelledEvent& event) = 0;
  // ORs the effect's state bits into the owner's flags (and may add to its
  // armour adjustment).
  virtual void ApplyFlag(ZA_LivingObject& owner) = 0;
  // The effect slot this kind prefers, 0 to 15, or -1 for any free slot.
  virtual int32_t GetFixedSlot() const { return -1; }

  int32_t GetValue() const { return value_; }
  int32_t GetCode() const { return code_; }
  const std::string& GetName() const { return name_; }
  // The number under which the player's client shows the effect.
  uint16_t GetKind() const { return kind_; }

 private:
  int32_t value_;
  int32_t code_;
  std::string name_;
  uint16_t kind_;
};

// An effect that lasts a number of world ticks (0 or less: for ever) and
// acts at the end of each period.
class ZA_Spelled_Duration_And_Arg : public ZA_Spelled {
 public:
  ZA_Spelled_Duration_And_Arg(int32_t code, std::string_view name, uint16_t kind, int32_t duration, int32_t period,
                              int32_t value);

  int32_t GetTimeLevel() const override;
  bool Tick(ZA_LivingObject& owner) override;
  // Runs at each period end; false ends the effect now.
  virtual bool OnPeriod(ZA_LivingObject& owner) = 0;

  int32_t GetPeriod() const { return period_; }
  int32_t GetDuration() const { return duration_; }
  int32_t GetRemaining() const { return remaining_; }

 private:
  int32_t period_;
  int32_t duration_;
  int32_t remaining_;
  int32_t periodCounter_ = 0;
};

// An effect that also shows a picture (effect number) on an object every
// effect period, the tick that ends it included. The picture goes to the
// client wherever the object stands; an id the client does not know is
// its to ignore. An object id of 0 shows no picture.
class ZA_Spelled_Duration_And_Arg_And_Effect : public ZA_Spelled_Duration_And_Arg {
 public:
  ZA_Spelled_Duration_And_Arg_And_Effect(int32_t code, std::string_view name, uint16_t kind, int32_t duration,
                                         int32_t period, int32_t value, uint32_t effectObjectId, int32_t effectNumber,
                                         int32_t effectPeriod);

  bool Tick(ZA_LivingObject& owner) override;

  uint32_t GetEffectObjectId() const { return effectObjectId_; }
  int32_t GetEffectNumber() const { return effectNumber_; }
  int32_t GetEffectPeriod() const { return effectPeriod_; }

 private:
  int32_t effectNumber_;
  uint32_t effectObjectId_;
  int32_t effectPeriod_;
  int32_t effectCounter_ = 0;
};

// The recovery every living object carries in effect slot 15: every period
// it gives back 1/divisor of the maximum HP and, unless the owner is in
// coma, of the maximum MP. It never ends and nothing cures it.
class ZA_FDRegenerationSpelled : public ZA_Spelled_Duration_And_Arg {
 public:
  static constexpr int32_t kCode = 103;
  static constexpr uint16_t kKind = 0xFFFF;

  ZA_FDRegenerationSpelled(int32_t period, int32_t divisor);

  bool HandleEvent(const ZA_SpelledEvent&) override { return true; }
  void ApplyFlag(ZA_LivingObject&) override {}
  bool OnPeriod(ZA_LivingObject& owner) override;

  int32_t GetDivisor() const { return divisor_; }

 private:
  int32_t divisor_;
};
