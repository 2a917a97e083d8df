// The weather from the map flags and the snowflake schedule: its draw order,
// sorting, kinds, release by step and renewal every 300 steps.
#include "world/SnowSchedule.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ScriptedRandom.h"

namespace {

// One schedule's draws: start, x and (kind 0) the odd-or-even draw per
// flake. Flake n of kind 0 starts at n % 300 and turns kind 1 when n is
// odd; the others start at 299 - n.
void PushSnowScheduleDraws(ScriptedRandom& random) {
  for (int32_t kind = 0; kind < SnowSchedule::kKindCount; ++kind) {
    for (int32_t n = 0; n < SnowSchedule::kFlakesPerKind[static_cast<size_t>(kind)]; ++n) {
      random.Push(kind == 0 ? n + 300 : 299 - n);  // modulo 300
      random.Push(n + 608 * kind);                 // modulo 608
      if (kind == 0) random.Push(n);
    }
  }
}

}  // namespace

TEST(WeatherKindFromFlags, LowFourBitsChooseTheWeather) {
  struct Case {
    uint8_t flags;
    WeatherKind kind;
  };
  const Case cases[] = {{0, WeatherKind::Clear},  {1, WeatherKind::Snow},   {2, WeatherKind::Rain},
                        {3, WeatherKind::Night},  {4, WeatherKind::Clear},  {15, WeatherKind::Clear},
                        {0x11, WeatherKind::Snow}, {0xF3, WeatherKind::Night}, {0x20, WeatherKind::Clear}};
  for (const Case& c : cases) EXPECT_EQ(c.kind, WeatherKindFromMapFlags(c.flags)) << int(c.flags);
}

TEST(SnowScheduleSteps, GenerationSortsLatestFirstAndTurnsOddKindZeroFlakes) {
  ScriptedRandom random;
  PushSnowScheduleDraws(random);
  SnowSchedule s;
  EXPECT_FALSE(s.Generated());
  s.Generate();
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(random.draws, 3 * 160 + 2 * (120 + 12 + 12));
  ASSERT_EQ(s.Count(), SnowSchedule::kEntryCount);
  EXPECT_EQ(s.Countdown(), SnowSchedule::kSteps);
  EXPECT_TRUE(s.Generated());
  int32_t kinds[4] = {};
  for (int32_t i = 0; i < s.Count(); ++i) {
    if (i > 0) {
      EXPECT_GE(s.At(i - 1).start, s.At(i).start) << i;
    }
    ++kinds[s.At(i).kind];
  }
  EXPECT_EQ(kinds[0], 80);
  EXPECT_EQ(kinds[1], 80 + 120);
  EXPECT_EQ(kinds[2], 12);
  EXPECT_EQ(kinds[3], 12);
  // Start 299: kind-1 flake 0 (x 608 % 608 = 0), then kind-2 and kind-3
  // flake 0, in draw order; kind-0 flakes start at 0 .. 159.
  EXPECT_EQ(s.At(0).start, 299);
  EXPECT_EQ(s.At(0).kind, 1);
  EXPECT_EQ(s.At(0).x, 0);
  EXPECT_EQ(s.At(1).kind, 2);
  EXPECT_EQ(s.At(2).kind, 3);
  EXPECT_EQ(s.At(s.Count() - 1).start, 0);
  EXPECT_EQ(s.At(s.Count() - 1).kind, 0);  // flake 0: even
}

TEST(SnowScheduleSteps, StepsReleaseByStartAndRenewAfterThreeHundred) {
  ScriptedRandom random;
  PushSnowScheduleDraws(random);
  SnowSchedule s;
  std::vector<SnowSchedule::Release> out;
  s.Step(&out);  // draws the schedule, count 299
  EXPECT_EQ(s.Countdown(), 299);
  ASSERT_EQ(out.size(), 3u);  // the three flakes starting at 299
  for (const auto& r : out) EXPECT_EQ(r.age, 0);
  out.clear();
  s.Step(&out);  // count 298: the three at 298
  ASSERT_EQ(out.size(), 3u);
  size_t released = 6;
  for (int step = 3; step <= SnowSchedule::kSteps; ++step) {
    out.clear();
    s.Step(&out);
    released += out.size();
  }
  EXPECT_EQ(s.Countdown(), 0);
  EXPECT_EQ(released, static_cast<size_t>(SnowSchedule::kEntryCount));
  EXPECT_EQ(random.Remaining(), 0u);
  // Step 301 draws a fresh schedule.
  PushSnowScheduleDraws(random);
  out.clear();
  s.Step(&out);
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(s.Countdown(), 299);
  EXPECT_EQ(s.ReadIndex(), 3);
}

TEST(SnowScheduleSteps, EntriesOfOneStartAreReleasedTogether) {
  // Every start 150: nothing for 149 steps, then all at once, aged 0.
  ScriptedRandom random;
  for (int32_t kind = 0; kind < SnowSchedule::kKindCount; ++kind)
    for (int32_t n = 0; n < SnowSchedule::kFlakesPerKind[static_cast<size_t>(kind)]; ++n) {
      random.Push(150);
      random.Push(3);
      if (kind == 0) random.Push(0);
    }
  SnowSchedule s;
  s.Generate();
  std::vector<SnowSchedule::Release> out;
  for (int step = 0; step < 149; ++step) s.Step(&out);
  EXPECT_TRUE(out.empty());
  s.Step(&out);
  ASSERT_EQ(out.size(), static_cast<size_t>(SnowSchedule::kEntryCount));
  EXPECT_EQ(out.front().age, 0);
  EXPECT_EQ(out.front().x, 3);
  EXPECT_EQ(out.front().kind, 0);
}
