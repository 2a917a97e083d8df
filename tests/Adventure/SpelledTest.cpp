// Timed effects: the time level, the tick and period rules, names, the
// hit and cure events and the built-in regeneration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/ZA_Spelled.h"
#include "support/FakeObserver.h"
#include "support/TestLiving.h"

namespace {

using Strings = std::vector<std::string>;

// A minimal timed effect reported under code 77 that keeps itself on every event and records in
// periods the running count each OnPeriod call reaches.
class Timed : public ZA_Spelled_Duration_And_Arg {
 public:
  Timed(int32_t duration, int32_t period, std::string_view name = "timed")
      : ZA_Spelled_Duration_And_Arg(900, name, 77, duration, period, 3) {}
  bool HandleEvent(const ZA_SpelledEvent&) override { return true; }
  void ApplyFlag(ZA_LivingObject&) override {}
  bool OnPeriod(ZA_LivingObject&) override {
    periods.push_back(++ticks);
    return true;
  }
  int32_t ticks = 0;
  std::vector<int32_t> periods;
};

}  // namespace

TEST(Spelled, LevelsOfAHundredTickEffectAsThePlayerSeesThem) {
  TestLiving o(0x20000001);
  FakeObserver seen;
  o.SetObserver(&seen);
  ASSERT_EQ(o.AddSpelled(new Timed(100, 1)), 0);
  std::vector<std::string> reports;
  // Over 101 ticks OnSpelled is reported only when the level changes, from 6 on the first tick
  // down to 0 on tick 100; tick 101 then removes the effect.
  for (int tick = 1; tick <= 101; ++tick) {
    seen.calls.clear();
    o.WorldTick();
    // Each report's level is the one character after the 13-character prefix OnSpelled(77, matched
    // here.
    for (const std::string& c : seen.calls)
      if (c.rfind("OnSpelled(77,", 0) == 0) reports.push_back(std::to_string(tick) + ":" + c.substr(13, 1));
  }
  EXPECT_EQ(reports, (Strings{"1:6", "17:5", "34:4", "51:3", "67:2", "84:1", "100:0"}));
  EXPECT_EQ(o.GetSpelled(0), nullptr) << "removed on tick 101";
}

TEST(Spelled, TickAndPeriodRules) {
  TestLiving o(0x20000001);
  struct Case {
    int32_t duration, period, ticks;
    std::vector<int32_t> periods;
    bool aliveAfter;
    int32_t level;
  };
  // The level is read after the last tick: 2 with three of four ticks run, 0 once ended, and 6 for
  // a duration of 0 or below, which did not end.
  const std::vector<Case> cases = {
      {3, 1, 4, {1, 2, 3}, false, 0},            // periods on ticks 1 to D, ended on D + 1
      {6, 3, 6, {3, 6}, true, 0},                // every third tick
      {4, 0, 3, {1, 2, 3}, true, 2},             // a period of 0 acts as 1
      {-5, 2, 10, {2, 4, 6, 8, 10}, true, 6},    // unlimited
      {0, 1, 3, {1, 2, 3}, true, 6},             // unlimited
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.duration) + "/" + std::to_string(c.period));
    Timed t(c.duration, c.period);
    bool alive = true;
    std::vector<int32_t> periods;
    for (int i = 1; i <= c.ticks; ++i) {
      // Setting ticks to i - 1 first makes a period on this tick push exactly i, so the check
      // below can tell whether Tick called OnPeriod on this tick.
      t.ticks = i - 1;
      alive = t.Tick(o);
      if (!t.periods.empty() && t.periods.back() == i) periods.push_back(i);
    }
    EXPECT_EQ(periods, c.periods);
    EXPECT_EQ(alive, c.aliveAfter);
    EXPECT_EQ(t.GetTimeLevel(), c.level);
  }
}

TEST(Spelled, NamesAreCutOnACharacterBoundary) {
  std::string name;
  // 300 bytes in two-byte pairs; a 255-byte cut would split the last pair, so one byte less is
  // kept, while the single-byte name below keeps all 255.
  for (int i = 0; i < 150; ++i) name += "\xb0\xa1";
  Timed t(1, 1, name);
  EXPECT_EQ(t.GetName().size(), 254u);
  EXPECT_EQ(Timed(1, 1, std::string(300, 'n')).GetName().size(), 255u);
}

TEST(Spelled, Events) {
  EXPECT_EQ(ZA_SpelledEvent::MakeHit().kind, 0);
  EXPECT_EQ(ZA_SpelledEvent::MakeHit().code, 0);
  const ZA_SpelledEvent cure = ZA_SpelledEvent::MakeCure(150, 4);
  EXPECT_EQ(cure.kind, 1);
  EXPECT_EQ(cure.code, 150);
  EXPECT_EQ(cure.power, 4);
  // The built-in regeneration keeps itself on a hit and on a cure of any code, its own 103
  // included, has no fixed slot and stays at level 6.
  ZA_FDRegenerationSpelled regen(80, 10);
  EXPECT_TRUE(regen.HandleEvent(ZA_SpelledEvent::MakeHit()));
  EXPECT_TRUE(regen.HandleEvent(cure));
  EXPECT_TRUE(regen.HandleEvent(ZA_SpelledEvent::MakeCure(103, 0)));
  EXPECT_EQ(regen.GetFixedSlot(), -1);
  EXPECT_EQ(regen.GetTimeLevel(), 6);
}

TEST(Spelled, RegenerationWithoutADivisorDoesNothing) {
  TestLiving o(0x20000001);
  o.Fill(100, 100);
  o.SetHP(10, false);
  o.SetMP(10);
  // A divisor of 0 leaves HP alone yet keeps the effect; with 3, HP and MP each gain 100 / 3 = 33
  // of their maximum 100, from 10 to 43.
  ZA_FDRegenerationSpelled none(1, 0);
  EXPECT_TRUE(none.Tick(o));
  EXPECT_EQ(o.GetHP(), 10);
  ZA_FDRegenerationSpelled quick(1, 3);
  EXPECT_TRUE(quick.Tick(o));
  EXPECT_EQ(o.GetHP(), 43);
  EXPECT_EQ(o.GetMP(), 43);
}
