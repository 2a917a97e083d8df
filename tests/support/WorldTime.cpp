#include "support/WorldTime.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"

WorldTime::WorldTime(uint32_t start) : start_(start), wasFake_(plat::IsFakeClock()) {
  plat::UseFakeClock(start);
  dispatcher_ = std::make_unique<EventDispatcher>();
}

WorldTime::~WorldTime() {
  dispatcher_.reset();
  if (!wasFake_) plat::UseRealClock();
}

uint32_t WorldTime::Now() const { return plat::TickCount(); }

void WorldTime::Rewind() {
  EXPECT_EQ(dispatcher_->TimerCount(), 0u);
  // The dispatcher keeps the time of its last pass: a pass on the clock set
  // back (a pass leaves the fake clock where it is).
  plat::UseFakeClock(start_);
  dispatcher_->RunOnce();
}

void WorldTime::Pump(uint32_t ms) {
  const uint32_t target = plat::TickCount() + ms;
  // A chain of timers that re-arm with 0 ms would never end the pump.
  constexpr int kMaxPasses = 100000;
  int passes = 0;
  while (dispatcher_->TimerCount() > 0 && plat::TimeDiff(dispatcher_->GetNextDue(), target) >= 0) {
    const uint32_t now = plat::TickCount();
    const uint32_t due = dispatcher_->GetNextDue();
    if (plat::TimeDiff(now, due) > 0) plat::AdvanceFakeClock(due - now);
    dispatcher_->RunOnce();
    if (++passes == kMaxPasses) {
      ADD_FAILURE() << "timers keep falling due";
      break;
    }
  }
  const uint32_t now = plat::TickCount();
  if (plat::TimeDiff(now, target) > 0) plat::AdvanceFakeClock(target - now);
}
