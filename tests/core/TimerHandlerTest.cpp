#include <gtest/gtest.h>

#include <vector>

#include "EventDispatcherFixture.h"
#include "core/TimerHandler.h"

namespace {

struct TimerRecorder : TimerHandler {
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override {
    fired.push_back(id);
    lastA = a;
    lastB = b;
    if (rearm) SetTimer(id, rearmInterval, a, b);
    return true;
  }
  void OnTimersKilled(uint32_t id) override { killed.push_back(id); }
  std::vector<uint32_t> fired;
  std::vector<uint32_t> killed;
  uintptr_t lastA = 0, lastB = 0;
  bool rearm = false;
  uint32_t rearmInterval = 0;
};

class Timers : public DispatcherTest, public ::testing::WithParamInterface<uint32_t> {};

// Earliest first, first in first out among equal due times, on a clock that
// may pass zero between arming and firing.
TEST_P(Timers, FireByDueTimeThenArmingOrder) {
  StartAt(GetParam());
  TimerRecorder r;
  struct Arm {
    uint32_t id, interval;
  };
  const Arm arms[] = {{1, 30}, {2, 10}, {3, 30}, {4, 10}, {5, 0}, {6, 25}};
  for (const Arm& a : arms) dispatcher->SetTimer(&r, a.id, a.interval);
  EXPECT_EQ(dispatcher->GetNextDue(), GetParam());

  plat::AdvanceFakeClock(12);
  dispatcher->RunOnce();
  EXPECT_EQ(r.fired, (std::vector<uint32_t>{5, 2, 4}));
  plat::AdvanceFakeClock(20);
  dispatcher->RunOnce();
  EXPECT_EQ(r.fired, (std::vector<uint32_t>{5, 2, 4, 6, 1, 3}));
  EXPECT_EQ(dispatcher->TimerCount(), 0u);
  EXPECT_EQ(dispatcher->GetNextDue(), EventDispatcher::kNoTimer);
}

INSTANTIATE_TEST_SUITE_P(ClockStarts, Timers, ::testing::Values(1000u, 0xFFFFFFF0u, 0x7FFFFFF8u));

TEST_F(DispatcherTest, AtMostFortyTimersPerPass) {
  TimerRecorder r;
  for (uint32_t i = 0; i < 45; ++i) dispatcher->SetTimer(&r, i, 5);
  plat::AdvanceFakeClock(5);
  dispatcher->RunOnce();
  ASSERT_EQ(r.fired.size(), 40u);
  EXPECT_EQ(r.fired.back(), 39u);
  dispatcher->RunOnce();
  ASSERT_EQ(r.fired.size(), 45u);
  EXPECT_EQ(r.fired.back(), 44u);

  // A handler re-arming with interval 0 is due again at once, still within
  // the same budget.
  TimerRecorder burst;
  burst.rearm = true;
  dispatcher->SetTimer(&burst, 7, 0);
  dispatcher->RunOnce();
  EXPECT_EQ(burst.fired.size(), 40u);
  EXPECT_EQ(dispatcher->TimerCount(), 1u);
  burst.KillAllTimers();
}

TEST_F(DispatcherTest, TimersAreOneShotAndRearmFromLastClockReading) {
  TimerRecorder r;
  r.SetTimer(0x01000003, 10, 11, 22);
  plat::AdvanceFakeClock(13);
  dispatcher->RunOnce();
  ASSERT_EQ(r.fired.size(), 1u);
  EXPECT_EQ(r.lastA, 11u);
  EXPECT_EQ(r.lastB, 22u);
  EXPECT_EQ(dispatcher->TimerCount(), 0u);  // removed before the call, not re-armed

  // Re-armed from inside OnTimer: counts from the clock read before the call.
  r.rearm = true;
  r.rearmInterval = 10;
  uint32_t armedAt = dispatcher->Now();
  r.SetTimer(9, 10);
  plat::AdvanceFakeClock(14);
  dispatcher->RunOnce();
  EXPECT_EQ(dispatcher->GetNextDue(), armedAt + 14 + 10);
  plat::AdvanceFakeClock(10);
  dispatcher->RunOnce();
  EXPECT_EQ(r.fired, (std::vector<uint32_t>{0x01000003, 9, 9}));
  r.KillAllTimers();
}

TEST_F(DispatcherTest, KillByGroupOrAll) {
  struct Case {
    uint32_t killId;
    std::vector<uint32_t> left;
  };
  const Case cases[] = {
      {0x01000000, {0x02000001, 0x00000005}},
      {0x81000000, {0x02000001, 0x00000005}},  // bit 31 is not part of the group
      {0x00001234, {0x01000001, 0x01000002, 0x02000001, 0x81000004}},
      {0x7FFFFFFF, {}},
  };
  for (const Case& c : cases) {
    TimerRecorder mine, other;
    for (uint32_t id : {0x01000001u, 0x01000002u, 0x02000001u, 0x00000005u, 0x81000004u})
      dispatcher->SetTimer(&mine, id, 1);
    other.SetTimer(0x01000001, 1);
    dispatcher->KillTimers(&mine, c.killId);
    EXPECT_EQ(mine.killed, std::vector<uint32_t>{c.killId});
    plat::AdvanceFakeClock(1);
    dispatcher->RunOnce();
    EXPECT_EQ(mine.fired, c.left) << std::hex << c.killId;
    EXPECT_EQ(other.fired, std::vector<uint32_t>{0x01000001});
  }

  // Told even when nothing is armed.
  TimerRecorder idle;
  dispatcher->KillTimers(&idle, 0x02000000);
  EXPECT_EQ(idle.killed, std::vector<uint32_t>{0x02000000});
}

TEST_F(DispatcherTest, DestroyedOrDeadHandlersNeverGetTimers) {
  auto* gone = new TimerRecorder;
  gone->SetTimer(1, 5);
  gone->SetTimer(2, 50);
  TimerRecorder keeper;
  keeper.SetTimer(3, 5);
  delete gone;  // its timers go with it
  EXPECT_EQ(dispatcher->TimerCount(), 1u);
  EXPECT_EQ(dispatcher->GetNextDue(), dispatcher->Now() + 5);

  // A handler in the deferred-deletion bin is marked dead: its timer is
  // dropped when due.
  TimerRecorder binned;
  binned.SetTimer(4, 5);
  binned.MarkDead();
  plat::AdvanceFakeClock(60);
  dispatcher->RunOnce();
  EXPECT_EQ(keeper.fired, std::vector<uint32_t>{3});
  EXPECT_TRUE(binned.fired.empty());
  EXPECT_EQ(dispatcher->TimerCount(), 0u);

  // Without a dispatcher the handler's operations do nothing.
  dispatcher.reset();
  TimerRecorder lone;
  lone.SetTimer(1, 0);
  lone.KillAllTimers();
  EXPECT_TRUE(lone.killed.empty());
}

TEST_F(DispatcherTest, TimersIgnoreStickyFatalError) {
  SetFatalError();
  TimerRecorder r;
  r.SetTimer(1, 0);
  EXPECT_EQ(dispatcher->GetNextDue(), dispatcher->Now());
  dispatcher->RunOnce();
  EXPECT_EQ(r.fired, std::vector<uint32_t>{1});
  ResetFatalErrorForTests();
}

}  // namespace
