#include "platform/LocalTime.h"

#include <gtest/gtest.h>

#include "platform/Backend.h"
#include "platform/Headless.h"

namespace {

struct LocalTimeTest : testing::Test {
  void TearDown() override {
    plat::HeadlessUseHostWallClock();
    plat::SelectBackend(plat::Backend::Headless);
  }
};

}  // namespace

// The set moment and its offset give the fields and the C library's text;
// leap days, year days and times before 1970 included.
TEST_F(LocalTimeTest, FixedMomentGivesFieldsAndText) {
  struct Case {
    int64_t utc;
    int32_t offset;
    const char* text;
    int32_t yearDay;
  };
  const Case cases[] = {
      {1797270979, 0, "Mon Dec 14 17:56:19 2026", 347},
      {1797270979, 9 * 3600, "Tue Dec 15 02:56:19 2026", 348},
      {1709251199, 0, "Thu Feb 29 23:59:59 2024", 59},
      {0, 0, "Thu Jan  1 00:00:00 1970", 0},
      {-3600, 0, "Wed Dec 31 23:00:00 1969", 364},
  };
  for (const Case& c : cases) {
    plat::HeadlessSetWallClock(c.utc, c.offset);
    EXPECT_EQ(plat::WallClockSeconds(), c.utc);
    const plat::LocalTimeFields t = plat::LocalTime();
    EXPECT_EQ(plat::AscTimeText(t), c.text) << c.utc;
    EXPECT_EQ(t.yearDay, c.yearDay) << c.utc;
  }
  plat::HeadlessSetWallClock(1797270979, 0);
  plat::HeadlessAdvanceWallClock(3600);
  EXPECT_EQ(plat::WallClockSeconds(), 1797274579);
  EXPECT_EQ(plat::LocalTime().hour, 18);
}

// Only the headless back end is fixed; the SDL one and an unset clock follow
// the host.
TEST_F(LocalTimeTest, HostClockUnlessHeadlessAndSet) {
  plat::HeadlessSetWallClock(5, 0);
  plat::SelectBackend(plat::Backend::Sdl);
  EXPECT_GT(plat::WallClockSeconds(), 1700000000);
  plat::SelectBackend(plat::Backend::Headless);
  EXPECT_EQ(plat::WallClockSeconds(), 5);
  plat::HeadlessUseHostWallClock();
  EXPECT_GT(plat::WallClockSeconds(), 1700000000);
  EXPECT_GE(plat::LocalTime().year, 2023);
}

TEST_F(LocalTimeTest, FieldsOutOfRangeShowAsQuestionMarks) {
  plat::LocalTimeFields t;
  t.weekday = 9;
  t.month = 0;
  t.year = 12345;
  EXPECT_EQ(plat::AscTimeText(t), "??? ???  1 00:00:00 12345");
}

// The UTC date ignores the local offset: 02:56 on the 15th in a zone nine
// hours ahead is still the 14th in UTC; the host's clock agrees with
// gmtime's year.
TEST_F(LocalTimeTest, UtcTimeIgnoresTheLocalOffset) {
  plat::HeadlessSetWallClock(1797270979, 9 * 3600);
  const plat::LocalTimeFields utc = plat::UtcTime();
  EXPECT_EQ(utc.day, 14);
  EXPECT_EQ(utc.hour, 17);
  EXPECT_EQ(plat::LocalTime().day, 15);
  plat::HeadlessUseHostWallClock();
  EXPECT_GE(plat::UtcTime().year, 2023);
}
