// The development settings read from the environment, and their folders
// anchored where the program started.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "app/AppOptions.h"

namespace {
// This map stands in for the environment, so each test sets exactly the variables it wants.
std::map<std::string, std::string> g_env;

// Like getenv, Lookup returns null for a name that is not set.
const char* Lookup(const char* name) {
  auto it = g_env.find(name);
  return it == g_env.end() ? nullptr : it->second.c_str();
}
}  // namespace

TEST(AppOptions, NothingSetGivesTheDefaults) {
  g_env.clear();
  AppOptions o = ReadAppOptions(&Lookup);
  EXPECT_EQ(o.dataFolder, "");
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.windowed);
  EXPECT_EQ(o.passes, 0u);
  EXPECT_FALSE(o.rgb555);
  EXPECT_EQ(o.inputScript, "");
  // A null lookup function is allowed, and it gives the same defaults as an empty environment.
  EXPECT_FALSE(ReadAppOptions(nullptr).headless);
}

// Any non-empty value other than "0" turns a switch on, as "1" and "yes" show here.
TEST(AppOptions, EachVariableLandsInItsField) {
  g_env = {{"HARROWEN_DATA", "/data/set"},
           {"HARROWEN_HEADLESS", "1"},
           {"HARROWEN_WINDOWED", "yes"},
           {"HARROWEN_PASSES", "50"},
           {"HARROWEN_PIXEL_FORMAT", "555"},
           {"HARROWEN_INPUT", "plays/first.txt"}};
  AppOptions o = ReadAppOptions(&Lookup);
  EXPECT_EQ(o.inputScript, "plays/first.txt");
  EXPECT_EQ(o.dataFolder, "/data/set");
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.windowed);
  EXPECT_EQ(o.passes, 50u);
  EXPECT_TRUE(o.rgb555);
}

TEST(AppOptions, SwitchesOffAndOddValues) {
  // Empty and "0" switch off; only "555" picks RGB555; a count that is no
  // number means no limit.
  g_env = {{"HARROWEN_HEADLESS", "0"},
           {"HARROWEN_WINDOWED", ""},
           {"HARROWEN_PASSES", "many"},
           {"HARROWEN_PIXEL_FORMAT", "565"}};
  AppOptions o = ReadAppOptions(&Lookup);
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.windowed);
  EXPECT_EQ(o.passes, 0u);
  EXPECT_FALSE(o.rgb555);
}

// A relative path is joined to the start folder with '/', keeping "./" and "../" as they were
// written. An absolute path is left alone, an empty one stays empty, and passes comes through
// unchanged.
TEST(AppOptions, RelativeFoldersCountFromWhereTheProgramStarted) {
  struct Case {
    std::string given;
    std::string anchored;
  };
  const Case cases[] = {
      {"", ""},  // none named: the program's own folder
      {"build/replay", "/home/p/harrowen/build/replay"},
      {"./data", "/home/p/harrowen/./data"},
      {"../elsewhere", "/home/p/harrowen/../elsewhere"},
      {"/data/set", "/data/set"},
  };
  for (const Case& c : cases) {
    AppOptions given;
    given.dataFolder = c.given;
    given.inputScript = c.given;
    given.passes = 7;
    const AppOptions o = AnchorAppOptions(given, "/home/p/harrowen");
    EXPECT_EQ(o.dataFolder, c.anchored) << c.given;
    EXPECT_EQ(o.inputScript, c.anchored) << c.given;
    EXPECT_EQ(o.passes, 7u);
  }
}
