#pragma once
#include <cstdint>

#include "core/TimerHandler.h"

class ZA_LivingObject;

// The behaviour of a living object that acts on its own: a timer-driven
// object that the living object owns. Started, it takes one turn every
// interval on its timer 0x10000000; stopped (at its owner's death or when
// it is replaced) it first runs its death operation. Its timers die with it.
class ZA_ActPattern : public TimerHandler {
 public:
  static constexpr uint32_t kTurnTimer = 0x10000000;
  static constexpr int32_t kDefaultInterval = 1000;

  ZA_ActPattern() = default;
  // Kills every timer of the pattern (the TimerHandler part does).
  ~ZA_ActPattern() override = default;
  ZA_ActPattern(const ZA_ActPattern&) = delete;
  ZA_ActPattern& operator=(const ZA_ActPattern&) = delete;

  // Stores the owner and clears the owner's attack target.
  void SetOwner(ZA_LivingObject* owner);
  // Arms the turn timer after the interval, unless already started.
  void Start();
  // When started: the death operation, then every timer killed.
  void Stop();
  // Runs when a started pattern stops.
  virtual void OnDeath() {}

  bool IsStarted() const { return started_ != 0; }
  ZA_LivingObject* GetOwner() const { return owner_; }
  int32_t GetInterval() const { return interval_; }
  void SetInterval(int32_t ms) { interval_ = ms; }

 private:
  uint8_t started_ = 0;
  ZA_LivingObject* owner_ = nullptr;
  int32_t interval_ = kDefaultInterval;
};
