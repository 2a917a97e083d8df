#pragma once
#include <cstdint>

#include "core/TimerHandler.h"

class ZA_LivingObject;

// The behaviour of a living object that acts on its own: a timer-driven
// object that the living object owns. Started, it takes one turn every
// interval on its timer 0x10000000, re-arming the timer before the turn so
// that the chain survives whatever the turn does (a turn that stops or
// replaces the pattern kills the fresh timer with the rest); while a story
// movie is shown the turns are skipped, not saved up. Stopped (at its
// monster's death or when it is replaced) it first runs its death
// operation. Its timers die with it.
class ZA_ActPattern : public TimerHandler {
 public:
  static constexpr uint32_t kTurnTimer = 0x10000000;
  static constexpr int32_t kDefaultInterval = 1000;

  ZA_ActPattern() = default;
  // Kills every timer of the pattern (the TimerHandler part does).
  ~ZA_ActPattern() override = default;
  ZA_ActPattern(const ZA_ActPattern&) = delete;
  ZA_ActPattern& operator=(const ZA_ActPattern&) = delete;

  // Stores the monster and clears its attack target; the living object
  // calls it when the pattern is attached.
  void SetMonster(ZA_LivingObject* monster);
  // Arms the turn timer after the interval, unless already started.
  void Start();
  // When started: the death operation, then every timer killed.
  void Stop();

  // The turn timer: re-armed, then one turn unless a movie is shown. Other
  // ids do nothing.
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // One turn.
  virtual void Act() = 0;
  // Runs when a started pattern stops.
  virtual void OnDeath() {}

  bool IsStarted() const { return started_ != 0; }
  ZA_LivingObject* GetMonster() const { return monster_; }
  int32_t GetInterval() const { return interval_; }
  void SetInterval(int32_t ms) { interval_ = ms; }

 private:
  void ArmTurn();

  uint8_t started_ = 0;
  ZA_LivingObject* monster_ = nullptr;
  int32_t interval_ = kDefaultInterval;
};

// The least a pattern can do: while its monster stands idle, an even draw
// steps it forward, an odd one turns it to a random direction. Nothing in
// the adventure attaches one.
class ZA_BasicActPattern : public ZA_ActPattern {
 public:
  void Act() override;
};
