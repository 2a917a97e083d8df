// The story watch alone: a loop of hand-overs is judged by the scripts'
// names and a chain of distinct ones by its length, a wait or a settled
// chain starts afresh; the held save is given up only once its chain has
// settled and the player is on the story's map, and at the session's end
// only when it ended cleanly with the player there; the time out of the
// world is counted to its limit and told once; a new session starts from
// a fresh watch, also inside a hand-out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Adventure/StoryWatch.h"

namespace {

using WatchWords = std::optional<std::string>;

const std::vector<uint8_t> kWatchImage{1, 2, 3};

// The milliseconds of a world tick, the step in which the server counts.
constexpr uint32_t kWatchTickMs = 125;

// Hands over along the names, each before the script waited; the words of
// the last hand-over.
WatchWords WatchChain(StoryWatch& watch, const std::vector<std::string>& names) {
  WatchWords words;
  for (size_t i = 0; i + 1 < names.size(); ++i) words = watch.NoteHandOver(names[i], names[i + 1], true);
  return words;
}

std::vector<std::string> WatchDistinctNames(size_t count) {
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) names.push_back("C" + std::to_string(i));
  return names;
}

// Counts whole ticks of time out of the world; the words told, in order.
std::vector<std::string> WatchCount(StoryWatch& watch, uint32_t ms, bool onMap = false, bool storyScreen = false) {
  std::vector<std::string> told;
  for (uint32_t t = 0; t < ms; t += kWatchTickMs)
    if (WatchWords words = watch.CountTimeOutOfWorld(kWatchTickMs, onMap, storyScreen)) told.push_back(*words);
  return told;
}

const std::string kWatchKeptOut = "script S has not brought the player into the world within 30 seconds";

}  // namespace

TEST(StoryWatch, HandOversWithoutWaitingAreDamageWhenTheyLoopOrGrowTooLong) {
  const std::vector<std::string> longest = WatchDistinctNames(StoryWatch::kMaxHandOverChain);
  const std::vector<std::string> tooLong = WatchDistinctNames(StoryWatch::kMaxHandOverChain + 1);
  struct ChainCase {
    const char* name;
    std::vector<std::string> chain;
    WatchWords told;
  };
  const ChainCase cases[] = {
      {"to itself", {"A", "A"}, "script A hands over again and again without waiting"},
      {"back to the first", {"A", "B", "C", "A"}, "scripts A, B, C hand over again and again without waiting"},
      // The loop is the part of the chain that comes round, by name.
      {"back to the middle", {"A", "B", "C", "B"}, "scripts B, C hand over again and again without waiting"},
      {"distinct, as long as may be", longest, std::nullopt},
      {"distinct, one too many", tooLong, "scripts C0 to C63 hand over 64 times in a row without waiting"},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoryWatch watch;
    EXPECT_EQ(WatchChain(watch, c.chain), c.told);
    // Told once: the chain is forgotten with its words.
    if (c.told) {
      EXPECT_EQ(watch.NoteHandOver("X", c.chain.front(), true), std::nullopt);
    }
  }

  // A hand-over after the script waited starts no chain: the loop it would
  // close is no loop, and a new one counts from there.
  StoryWatch watch;
  EXPECT_EQ(WatchChain(watch, {"A", "B"}), std::nullopt);
  EXPECT_EQ(watch.NoteHandOver("B", "A", false), std::nullopt);
  EXPECT_EQ(watch.NoteHandOver("A", "B", true), std::nullopt);
  EXPECT_EQ(watch.NoteHandOver("B", "A", true), "scripts A, B hand over again and again without waiting");
}

// A chain settles once no hand-out is under way and the running script has
// had its first: then it is forgotten.
TEST(StoryWatch, AChainSettlesAfterItsHandOutsInAScriptThatHadItsFirst) {
  StoryWatch watch;
  {
    StoryWatch::HandOut outer(watch);
    EXPECT_EQ(watch.NoteHandOver("A", "B", true), std::nullopt);
    {
      StoryWatch::HandOut inner(watch);
      EXPECT_FALSE(watch.SettleHandOvers(false));
    }
    EXPECT_FALSE(watch.SettleHandOvers(false)) << "the outer hand-out is still under way";
    EXPECT_FALSE(watch.IsSettled());
  }
  EXPECT_FALSE(watch.SettleHandOvers(true)) << "B may hand over again before its first hand-out";
  EXPECT_FALSE(watch.IsSettled());
  EXPECT_TRUE(watch.SettleHandOvers(false));
  EXPECT_TRUE(watch.IsSettled());
  EXPECT_EQ(watch.NoteHandOver("B", "A", true), std::nullopt) << "the settled chain was kept";
}

// The held save is the last one asked; it is given up once, when its chain
// has settled and the player is on the story's map.
TEST(StoryWatch, TheHeldSaveWaitsForASettledChainAndThePlayerOnTheMap) {
  StoryWatch watch;
  EXPECT_EQ(watch.TakeSettledSave(true), std::nullopt);
  {
    StoryWatch::HandOut handOut(watch);
    watch.HoldSave(std::vector<uint8_t>{9});
    watch.HoldSave(kWatchImage);
    EXPECT_EQ(watch.TakeSettledSave(true), std::nullopt) << "taken during its hand-out";
    EXPECT_EQ(watch.NoteHandOver("A", "B", true), std::nullopt);
  }
  EXPECT_EQ(watch.TakeSettledSave(true), std::nullopt) << "taken before its chain settled";
  ASSERT_TRUE(watch.SettleHandOvers(false));
  EXPECT_EQ(watch.TakeSettledSave(false), std::nullopt) << "taken with the player off the map";
  EXPECT_TRUE(watch.HoldsSave());
  const std::optional<StoryWatch::HeldSave> save = watch.TakeSettledSave(true);
  ASSERT_TRUE(save);
  EXPECT_EQ(save->image, kWatchImage);
  EXPECT_FALSE(watch.HoldsSave());
  EXPECT_EQ(watch.TakeSettledSave(true), std::nullopt) << "given up twice";

  // A save that could not be built is given up as such: writing it tells
  // the player.
  watch.HoldSave(std::nullopt);
  const std::optional<StoryWatch::HeldSave> unbuilt = watch.TakeSettledSave(true);
  ASSERT_TRUE(unbuilt);
  EXPECT_EQ(unbuilt->image, std::nullopt);
}

// At the session's end the held save is given up, settled or not, when the
// session ended cleanly with the player on the story's map; damage drops it.
// Either way the watch starts afresh.
TEST(StoryWatch, TheSessionsEndGivesUpTheHeldSaveOnlyWhenCleanWithThePlayerOnTheMap) {
  struct EndCase {
    const char* name;
    StoryWatch::SessionEnd end;
    bool onMap;
    bool given;
  };
  const EndCase cases[] = {
      {"clean, on the map", StoryWatch::SessionEnd::kClean, true, true},
      {"clean, off the map", StoryWatch::SessionEnd::kClean, false, false},
      {"damage, on the map", StoryWatch::SessionEnd::kDamage, true, false},
      {"damage, off the map", StoryWatch::SessionEnd::kDamage, false, false},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoryWatch watch;
    StoryWatch::HandOut handOut(watch);
    EXPECT_EQ(watch.NoteHandOver("A", "B", true), std::nullopt);
    watch.HoldSave(kWatchImage);
    const std::optional<StoryWatch::HeldSave> save = watch.EndSession(c.end, c.onMap);
    EXPECT_EQ(save.has_value(), c.given);
    if (save) {
      EXPECT_EQ(save->image, kWatchImage);
    }
    EXPECT_FALSE(watch.HoldsSave());
    EXPECT_EQ(watch.EndSession(StoryWatch::SessionEnd::kClean, true), std::nullopt);
  }
  // No save held: nothing to give up.
  StoryWatch watch;
  EXPECT_EQ(watch.EndSession(StoryWatch::SessionEnd::kClean, true), std::nullopt);
}

// Time out of the world counts once a script has started, off the map or
// behind a dark screen, with no story screen up; the words come at the
// limit, once.
TEST(StoryWatch, TimeOutOfTheWorldIsToldOnceAtItsLimit) {
  StoryWatch watch;
  EXPECT_EQ(WatchCount(watch, 2 * StoryWatch::kMaxOutOfWorldMs), std::vector<std::string>{}) << "before any script";
  watch.NoteScriptStarted("S");
  EXPECT_EQ(WatchCount(watch, StoryWatch::kMaxOutOfWorldMs - kWatchTickMs), std::vector<std::string>{});
  EXPECT_EQ(WatchCount(watch, kWatchTickMs), std::vector<std::string>{kWatchKeptOut});
  EXPECT_EQ(WatchCount(watch, StoryWatch::kMaxOutOfWorldMs), std::vector<std::string>{}) << "told again";

  // In the world, or before a story screen, the count starts again.
  struct Pause {
    const char* name;
    bool onMap;
    bool dark;
    bool storyScreen;
    bool counts;
  };
  const Pause pauses[] = {
      {"on the map, the screen clear", true, false, false, false},
      {"a story screen up", false, true, true, false},
      {"on the map behind a dark screen", true, true, false, true},
      {"off the map, the screen clear", false, false, false, true},
  };
  for (const Pause& p : pauses) {
    SCOPED_TRACE(p.name);
    StoryWatch fresh;
    fresh.NoteScriptStarted("S");
    EXPECT_EQ(WatchCount(fresh, StoryWatch::kMaxOutOfWorldMs - kWatchTickMs), std::vector<std::string>{});
    fresh.NoteScreenDark(p.dark);
    const std::vector<std::string> told = WatchCount(fresh, kWatchTickMs, p.onMap, p.storyScreen);
    EXPECT_EQ(told, p.counts ? std::vector<std::string>{kWatchKeptOut} : std::vector<std::string>{});
    if (!p.counts) {
      fresh.NoteScreenDark(false);
      EXPECT_EQ(WatchCount(fresh, StoryWatch::kMaxOutOfWorldMs - kWatchTickMs), std::vector<std::string>{})
          << "the count went on";
    }
  }
}

// A session's watch starts as a whole: a session that begins is behind the
// menu's dark screen with nothing of the one before, and a reset inside a
// hand-out leaves the hand-outs around it under way.
TEST(StoryWatch, ANewSessionStartsFromAFreshWatch) {
  const auto used = [] {
    StoryWatch watch;
    watch.NoteScriptStarted("S");
    EXPECT_EQ(watch.NoteHandOver("A", "B", true), std::nullopt);
    watch.HoldSave(kWatchImage);
    WatchCount(watch, StoryWatch::kMaxOutOfWorldMs);
    return watch;
  };
  for (const bool begins : {false, true}) {
    SCOPED_TRACE(begins ? "a session begins" : "a session ends");
    StoryWatch watch = used();
    if (begins) {
      watch.BeginSession();
    } else {
      watch.EndSession(StoryWatch::SessionEnd::kDamage, true);
    }
    EXPECT_FALSE(watch.HoldsSave());
    EXPECT_TRUE(watch.IsSettled());
    EXPECT_EQ(watch.NoteHandOver("B", "A", true), std::nullopt) << "the old chain was kept";
    EXPECT_EQ(WatchCount(watch, StoryWatch::kMaxOutOfWorldMs), std::vector<std::string>{})
        << "counted with no script of this session";
    watch.NoteScriptStarted("S");
    // Behind the menu's fade the player on the map is still out of the world.
    EXPECT_EQ(WatchCount(watch, StoryWatch::kMaxOutOfWorldMs, true),
              begins ? std::vector<std::string>{kWatchKeptOut} : std::vector<std::string>{});
  }

  StoryWatch watch;
  {
    StoryWatch::HandOut outer(watch);
    {
      StoryWatch::HandOut inner(watch);
      watch.HoldSave(kWatchImage);
      EXPECT_EQ(watch.EndSession(StoryWatch::SessionEnd::kDamage, true), std::nullopt);
    }
    watch.HoldSave(kWatchImage);
    EXPECT_EQ(watch.TakeSettledSave(true), std::nullopt) << "the outer hand-out was forgotten";
  }
  EXPECT_TRUE(watch.TakeSettledSave(true));
}
