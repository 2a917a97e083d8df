#pragma once
#include <cstdint>

#include "core/LObject.h"

// A receiver of one-shot timers. Every periodic action re-arms its timer from
// OnTimer. Timer ids carry a group in bits 24-30; timers are killed per
// handler by group, or all at once with kAllTimers, never singly.
//
// A handler's timers never outlive it: the destructor removes whatever is
// still armed, so a timer can never call into a destroyed object.
class TimerHandler : public LObject {
 public:
  static constexpr uint32_t kAllTimers = 0x7FFFFFFF;
  static constexpr uint32_t kGroupMask = 0x7F000000;

  TimerHandler() = default;
  TimerHandler(const TimerHandler&) : LObject() {}  // a copy has no timers
  TimerHandler& operator=(const TimerHandler&) { return *this; }
  ~TimerHandler() override;

  // The values are pointer-sized so that callers may pass object pointers;
  // a receiver checks such a pointer with LObject::IsAlive before use.
  // The result is not used by the dispatcher.
  virtual bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b);
  // Told before the dispatcher removes this handler's timers of id's group.
  virtual void OnTimersKilled(uint32_t id);

  // Arms a one-shot timer with the dispatcher, if there is one.
  void SetTimer(uint32_t id, uint32_t interval, uintptr_t a = 0, uintptr_t b = 0);
  // Kills every timer of this handler, if there is a dispatcher.
  void KillAllTimers();

  static bool SameGroup(uint32_t id, uint32_t killId) {
    return killId == kAllTimers || (id & kGroupMask) == (killId & kGroupMask);
  }
};

// One armed timer. The handler's serial tells whether the pointer still
// names the object that armed it.
struct TimerEntry {
  TimerHandler* handler = nullptr;
  uint64_t serial = 0;
  uint32_t id = 0;
  uint32_t due = 0;
  uintptr_t a = 0;
  uintptr_t b = 0;
};
