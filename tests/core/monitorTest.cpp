#include "core/monitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Watchdog.h"

TEST(Monitor, SignalWithoutWaiterChangesNothing) {
  Monitor m;
  MonitorCondition c(&m);
  m.Enter();
  c.Signal();
  EXPECT_EQ(m.UrgentCount(), 0);
  EXPECT_EQ(c.WaitCount(), 0);
  m.Leave();
  m.Enter();  // the monitor was left free
  m.Leave();
}

TEST(Monitor, SignalledWaiterRunsBeforeSignallerResumes) {
  Watchdog dog;
  Monitor m;
  MonitorCondition c(&m);
  bool ready = false;
  int step = 0;
  std::thread waiter([&] {
    m.Enter();
    while (!ready) c.Wait();
    step = 1;  // still inside the monitor, before the signaller resumes
    m.Leave();
  });
  WaitUntil([&] {
    m.Enter();
    bool waiting = c.WaitCount() == 1;
    m.Leave();
    return waiting;
  });
  m.Enter();
  ready = true;
  c.Signal();
  EXPECT_EQ(step, 1);
  EXPECT_EQ(c.WaitCount(), 0);
  EXPECT_EQ(m.UrgentCount(), 0);  // the waiter handed the monitor back
  m.Leave();
  waiter.join();
}

TEST(WaitSet, TakesLowestReadyHandleAndTimesOut) {
  Watchdog dog;
  Semaphore a, b(0, 2);
  WaitSet set;
  EXPECT_EQ(set.Add(&a), 0);
  EXPECT_EQ(set.Add(&b), 1);
  EXPECT_EQ(set.WaitAny(0), WaitSet::kTimedOut);
  EXPECT_EQ(set.WaitAny(5), WaitSet::kTimedOut);
  EXPECT_TRUE(b.Release());
  EXPECT_TRUE(b.Release());
  EXPECT_FALSE(b.Release());  // beyond its maximum
  EXPECT_TRUE(a.Release());
  EXPECT_EQ(set.WaitAny(WaitSet::kInfinite), 0);
  EXPECT_EQ(set.WaitAny(WaitSet::kInfinite), 1);
  EXPECT_EQ(b.Count(), 1);
  // A release from another thread wakes an unbounded wait.
  std::thread releaser([&] {
    Pause(5);
    a.Release();
  });
  EXPECT_EQ(set.WaitAny(0), 1);
  EXPECT_EQ(set.WaitAny(WaitSet::kInfinite), 0);
  releaser.join();
}
