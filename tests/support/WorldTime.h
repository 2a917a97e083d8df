#pragma once
#include <cstdint>
#include <memory>

#include "core/EventDispatcher.h"

// The clock and timers of a world-model test: an event dispatcher of its own
// on the fake clock. Pump(ms) moves the clock forward to each timer that
// falls due within ms, runs dispatcher passes until nothing is due, and ends
// exactly ms later; nothing fires outside Pump.
class WorldTime {
 public:
  explicit WorldTime(uint32_t start = 100000);
  ~WorldTime();
  WorldTime(const WorldTime&) = delete;
  WorldTime& operator=(const WorldTime&) = delete;

  void Pump(uint32_t ms = 0);
  uint32_t Now() const;
  // The clock back at its start; only while no timer is armed.
  void Rewind();
  EventDispatcher& Dispatcher() { return *dispatcher_; }

 private:
  uint32_t start_;
  bool wasFake_;
  std::unique_ptr<EventDispatcher> dispatcher_;
};
