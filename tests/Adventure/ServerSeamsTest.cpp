// The seams of the world model: the in-process server's services and the
// random source.
#include <gtest/gtest.h>

#include <vector>

#include "Adventure/ZA_Rand.h"
#include "Adventure/ZA_ServerServices.h"
#include "Adventure/script/ZA_Script_Def.h"
#include "core/Random.h"
#include "support/FakeObserver.h"
#include "support/FakeServerServices.h"
#include "support/ScriptedRandom.h"

// With no server registered the free calls must simply return; a FakeServerServices registers
// itself while it lives, records each call, and is gone again once its scope ends.
TEST(ZA_ServerServices, CallsAreSkippedWithoutAServerAndReachIt) {
  ZA_SCRIPT_EVENT event;
  event.kind = ZA_SCRIPT_EVENT::kDied;
  ZA_SendMessage(3, "nobody listens");
  ZA_LeaveGroup(5);
  ZA_PostScriptEvent(event);
  {
    FakeServerServices server;
    EXPECT_EQ(ZA_ServerServices::Get(), &server);
    ZA_SendMessage(3, "hello");
    // The recorded call prints the id 0x10000001 in decimal, 268435457.
    ZA_SendSay(1, 0x10000001, "shout");
    ZA_LeaveGroup(5);
    ZA_PostScriptEvent(event);
    // The posted event goes to the server's script side, not into the call list, which holds three
    // entries.
    EXPECT_EQ(server.calls, (std::vector<std::string>{"SendMessage(3,hello)", "SendSay(1,268435457,shout)",
                                                      "LeaveGroup(5)"}));
    ASSERT_EQ(server.script.posted.size(), 1u);
    EXPECT_EQ(server.script.posted.front().kind, ZA_SCRIPT_EVENT::kDied);
  }
  EXPECT_EQ(ZA_ServerServices::Get(), nullptr);
}

TEST(RandomSource, ScriptedValuesThenTheSeededLibrary) {
  {
    // While it lives, ZA_Rand hands out its values in order: 5, then 9.
    ScriptedRandom scripted{5, 9};
    EXPECT_EQ(ZA_Rand(), 5);
    EXPECT_EQ(ZA_Rand(), 9);
    EXPECT_EQ(scripted.Remaining(), 0u);
  }
  // Once the script is gone, the same seed must give the same three values, each non-negative.
  SeedRandom(1234);
  std::vector<int32_t> first{ZA_Rand(), ZA_Rand(), ZA_Rand()};
  SeedRandom(1234);
  std::vector<int32_t> again{ZA_Rand(), ZA_Rand(), ZA_Rand()};
  EXPECT_EQ(first, again) << "a seeded run repeats";
  for (int32_t v : first) EXPECT_GE(v, 0);
}

TEST(ZA_ObjectObserver, FakeObserverRecordsReports) {
  FakeObserver o;
  ZA_ObjectObserver& observer = o;
  observer.OnStatus(2);
  observer.OnSpelled(12, 3);
  observer.OnMessage(1, "zzz");
  EXPECT_EQ(o.calls, (std::vector<std::string>{"OnStatus(2)", "OnSpelled(12,3)", "OnMessage(1,zzz)"}));
}
