/*
 * Tests TimeChecker's static per-slot timers on the fake program clock; Reset first clears
 * whatever earlier tests left in them.
 */
#include "core/TimeChecker.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"

TEST(TimeChecker, SlotsAccumulateOnTheProgramClock) {
  TimeChecker::Reset();
  TimeChecker::Start();
  TimeChecker::StartSlot(3);
  plat::AdvanceFakeClock(10);
  EXPECT_EQ(TimeChecker::StopSlot(3), 10u);
  plat::AdvanceFakeClock(100);  // not counted: the slot is stopped
  TimeChecker::StartSlot(3);
  plat::AdvanceFakeClock(5);
  EXPECT_EQ(TimeChecker::StopSlot(3), 15u);
  EXPECT_EQ(TimeChecker::GetSlot(3), 15u);
  EXPECT_EQ(TimeChecker::GetSlot(0), 0u);
  // Elapsed counts from Start whether or not a slot is running: 10 + 100 + 5 = 115.
  EXPECT_EQ(TimeChecker::Elapsed(), 115u);
  // Slot numbers outside the table are ignored.
  TimeChecker::StartSlot(TimeChecker::kSlots);
  EXPECT_EQ(TimeChecker::StopSlot(-1), 0u);
  EXPECT_EQ(TimeChecker::GetSlot(TimeChecker::kSlots), 0u);
}
