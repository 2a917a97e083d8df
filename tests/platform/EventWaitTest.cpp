// The main loop's rest: what ends it, on the fake clock and on the real one,
// headless and in the window's event queue.
#include <gtest/gtest.h>

#include <thread>

#include "platform/Clock.h"
#include "platform/EventWait.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "support/SdlDummyWindow.h"

namespace {
// Long enough that a rest no wake ends shows as a failure, not a pass.
constexpr uint32_t kEventWaitLongRest = 60000;

// The wake may come before the rest begins or while it lasts: either way
// the rest ends, and says it was woken.
bool RestEndedByAnotherThread() {
  std::thread other([] { plat::WakeMainThread(); });
  const bool woken = plat::WaitForEvent(kEventWaitLongRest);
  other.join();
  return woken;
}

class RealClockRest : public testing::Test {
 protected:
  void SetUp() override {
    start_ = plat::TickCount();
    plat::UseRealClock();
  }
  void TearDown() override { plat::UseFakeClock(start_); }

 private:
  uint32_t start_ = 0;
};
}  // namespace

TEST(FakeClockRest, ReturnsAtOnceAndTellsWhetherAWakeOrInputWasWaiting) {
  const uint32_t clock = plat::TickCount();
  const uint64_t rests = plat::HeadlessLastRest().count;
  EXPECT_FALSE(plat::WaitForEvent(kEventWaitLongRest));
  // Wakes given while nothing rests end the next rest, and only that one.
  plat::WakeMainThread();
  plat::WakeMainThread();
  EXPECT_TRUE(plat::WaitForEvent(kEventWaitLongRest));
  EXPECT_FALSE(plat::WaitForEvent(kEventWaitLongRest));
  // Input waiting to be taken ends every rest until it is taken.
  plat::PushScriptedEvent({});
  EXPECT_TRUE(plat::WaitForEvent(kEventWaitLongRest));
  EXPECT_TRUE(plat::WaitForEvent(kEventWaitLongRest));
  plat::WindowEvent e;
  ASSERT_TRUE(plat::PollWindowEvent(&e));
  EXPECT_FALSE(plat::WaitForEvent(kEventWaitLongRest));
  EXPECT_EQ(plat::TickCount(), clock);
  const plat::HeadlessRest last = plat::HeadlessLastRest();
  EXPECT_EQ(last.count, rests + 6);
  EXPECT_EQ(last.ms, kEventWaitLongRest);
  EXPECT_FALSE(last.woken);
}

TEST_F(RealClockRest, AWakeFromAnotherThreadEndsItHeadless) {
  EXPECT_TRUE(RestEndedByAnotherThread());
  EXPECT_TRUE(plat::HeadlessLastRest().woken);
  EXPECT_FALSE(plat::WaitForEvent(1));
}

TEST_F(RealClockRest, AWakeFromAnotherThreadEndsItInTheWindowsQueue) {
  {
    SdlDummyWindow window;
    ASSERT_TRUE(window.Opened()) << window.Error();
    plat::WindowEvent e;
    while (plat::PollWindowEvent(&e)) {
    }
    EXPECT_TRUE(RestEndedByAnotherThread());
    // The wake is no input of the window's: once the queue is drained, the
    // next rest runs its time out.
    while (plat::PollWindowEvent(&e)) ADD_FAILURE() << "an event of kind " << int{static_cast<uint8_t>(e.kind)};
    EXPECT_FALSE(plat::WaitForEvent(1));
  }
  // A wake with the window's queue gone ends the next rest all the same.
  plat::WakeMainThread();
  EXPECT_TRUE(plat::WaitForEvent(kEventWaitLongRest));
}
