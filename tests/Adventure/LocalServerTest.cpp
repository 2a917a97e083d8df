// The local server's run: initialisation, the start request, world and
// script ticks, fades and the events held during them, input blocking,
// names, the player's settings, scripts that cannot run and the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/StoryWatch.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_User.h"
#include "Adventure/script/ZA_Script.h"
#include "core/ClientPlayerName.h"
#include "core/EventDispatcher.h"
#include "link/LinkLog.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/FakeSpelled.h"
#include "support/LocalServerHarness.h"
#include "support/TempDir.h"
#include "support/formats/AdventureSampleData.h"

namespace {

// The texts of the 0x0A messages received, in order.
std::vector<std::string> LocalServerMessages(const LocalServerHarness& h) {
  std::vector<std::string> out;
  for (const auto& p : h.received.packets)
    if (p.size() >= 4 && p[0] == 0x0A) out.emplace_back(p.begin() + 4, p.end());
  return out;
}

std::string LocalServerClickHex(uint32_t id) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "43 01 %02x %02x %02x %02x", id >> 24, (id >> 16) & 0xFF, (id >> 8) & 0xFF, id & 0xFF);
  return hex;
}

// Logs of the server, collected while the object lives.
struct LocalServerLogLines {
  LocalServerLogLines() {
    previous = SetLinkLogSink([this](const std::string& text) { lines.push_back(text); });
  }
  ~LocalServerLogLines() { SetLinkLogSink(previous); }
  std::vector<std::string> lines;
  LinkLogSink previous;
};

}  // namespace

TEST(LocalServer, InitLoadsTheWorldAndMakesTheFirstHumanThePlayers) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  EXPECT_EQ(LocalServer::GetInstance(), &s);
  EXPECT_EQ(ZA_ServerServices::Get(), &s);
  ASSERT_NE(s.GetUserHuman(), nullptr);
  EXPECT_STREQ(s.GetUserHuman()->GetName(), "용사");
  EXPECT_EQ(s.GetUserHuman()->GetUser(), s.GetUser());
  EXPECT_EQ(ZA_HumanObjectMan::GetInstance()->Count(), static_cast<size_t>(adventure_sample::kHumanCount));
  EXPECT_EQ(ZA_ItemDataTable::GetInstance()->Count(), adventure_sample::kItemTableRows);
  ASSERT_NE(ZA_AdventureRules::GetInstance(), nullptr);
  EXPECT_EQ(ZA_AdventureRules::GetInstance()->Patterns().Count(), adventure_sample::kPatternRecords);
  EXPECT_FALSE(s.IsMovieShowing());
  EXPECT_EQ(s.GetRunState(), LocalServer::kIdle);
  EXPECT_EQ(s.GetFadeState(), LocalServer::kNoFade);
  EXPECT_EQ(s.GetCurrentMap(), nullptr);
  EXPECT_EQ(s.GetScriptContext(), LocalServer::kNoContext);
  EXPECT_TRUE(s.GetStartLabel().empty());
  EXPECT_NE(ZA_Script_Manager::GetInstance(), nullptr);
  EXPECT_EQ(h.time.Dispatcher().TimerCount(), 0u);
}

TEST(LocalServer, StartWithoutLabelRunsOnlyTheWorldTickAtItsPace) {
  // A second start request while idle must not double the pace.
  for (int requests : {1, 2, 3}) {
    LocalServerHarness h;
    LocalServer& s = h.Server();
    s.SetStartLabel("START");
    s.SetStartLabel(nullptr);
    s.SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
    ZA_HumanObject* player = s.GetUserHuman();
    ASSERT_TRUE(s.GetCurrentMap()->AddObject(player, 10, 30));
    auto* effect = new FakeSpelled(900, 900, 3);
    ASSERT_EQ(player->AddSpelled(effect), 3);
    for (int i = 0; i < requests; ++i) h.Send("05");
    h.Pump();
    EXPECT_EQ(s.GetRunState(), LocalServer::kIdle);
    EXPECT_EQ(s.GetScriptContext(), LocalServer::kNoContext);
    h.Pump(1000);
    EXPECT_EQ(effect->tickCount, 8) << requests;
    EXPECT_EQ(s.GetScriptTick(), 0u);
  }
}

TEST(LocalServer, ScriptTicksPauseDuringAFadeAndHeldEventsFollowInOrder) {
  LocalServerHarness::Options options = LocalServerHarness::WithScript(
      "HOLD",
      "TILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\n"
      "CreateCreature 0 11 30 S \"마을 사람\"\r\nCreateCreature 0 12 30 S \"대장장이\"\r\n"
      "WaitClicked \"마을 사람\" 0 1 {\r\n  CHAT \"User\" 0 SYSTEM_MSG \"a\"\r\n}\r\n"
      "WaitClicked \"대장장이\" 0 2 {\r\n  CHAT \"User\" 0 SYSTEM_MSG \"b\"\r\n}\r\n");
  options.instantFades = false;
  LocalServerHarness h(options);
  LocalServer& s = h.Server();
  h.Start("HOLD");
  EXPECT_EQ(s.GetRunState(), LocalServer::kRunning);
  h.Pump(1000);
  EXPECT_EQ(h.hookCalls, std::vector<std::string>{"fadeOut(5)"});  // ImportUser's fade-in
  EXPECT_EQ(s.GetFadeState(), LocalServer::kFadingIn);
  h.FinishFades();
  h.Pump(1000);
  const uint32_t ticks = s.GetScriptTick();
  EXPECT_GE(ticks, 3u);

  s.BeginFadeOut();
  EXPECT_EQ(h.hookCalls.back(), "fadeIn(4)");
  h.Send(LocalServerClickHex(LocalServerHarness::IdOf("대장장이")));
  h.Send(LocalServerClickHex(LocalServerHarness::IdOf("마을 사람")));
  h.Pump(3000);
  EXPECT_EQ(s.GetScriptTick(), ticks);  // no tick counted during the fade
  EXPECT_EQ(s.HeldEventCount(), 2u);
  EXPECT_TRUE(LocalServerMessages(h).empty());
  h.FinishFades();
  h.Pump();
  EXPECT_EQ(s.GetFadeState(), LocalServer::kNoFade);
  EXPECT_EQ(s.HeldEventCount(), 0u);
  EXPECT_EQ(s.PendingEventCount(), 0u);
  EXPECT_EQ(LocalServerMessages(h), (std::vector<std::string>{"b", "a"}));
  h.Pump(1000);
  EXPECT_EQ(s.GetScriptTick(), ticks + 2);
}

TEST(LocalServer, FadeEndsReachTheScriptsAsKindThirteen) {
  LocalServerHarness h(LocalServerHarness::WithScript(
      "FADES",
      "TILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\nScreenFadeOut 1w\r\nCHAT \"User\" 1w SYSTEM_MSG \"out\"\r\n"
      "ScreenFadeIn 1w\r\nCHAT \"User\" 1w SYSTEM_MSG \"in\"\r\n"));
  h.Start("FADES");
  h.Pump(5000);
  EXPECT_EQ(LocalServerMessages(h), (std::vector<std::string>{"out", "in"}));
  EXPECT_EQ(h.hookCalls, (std::vector<std::string>{"fadeOut(5)", "fadeIn(4)", "fadeOut(5)"}));
}

TEST(LocalServer, InputBlockSendsItsPacketAndReturnsThePreviousFlag) {
  struct Case {
    uint8_t flag;
    const char* bytes;
    uint8_t previous;
  };
  const Case cases[] = {{1, "51 00 00", 0}, {1, "51 00 00", 1}, {0, "51 01", 1}, {2, "51 01", 0}, {0, "51 01", 2}};
  LocalServerHarness h;
  for (const Case& c : cases) {
    EXPECT_EQ(h.Server().SetUserInputBlocked(c.flag), c.previous) << int{c.flag};
    EXPECT_EQ(h.TakeHexes(), std::vector<std::string>{c.bytes}) << int{c.flag};
  }
  // A chant in progress is cancelled first.
  h.Server().GetUserHuman()->SetPendingCastLines(2);
  h.Server().SetUserInputBlocked(1);
  EXPECT_EQ(h.TakeHexes(), (std::vector<std::string>{"48", "51 00 00"}));
  EXPECT_FALSE(h.Server().GetUserHuman()->HasPendingCast());
}

TEST(LocalServer, NamesOfHumansAndReservedNamesAreRefused) {
  LocalServerHarness h;
  const char* const refused[] = {"루딘왕", "테네즈", "아리아칸", "무기상인", "이아", "방어구상인", "시약상인", "용사", "촌장"};
  for (const char* name : refused) EXPECT_EQ(h.Server().IsNameAllowed(name), 0u) << name;
  for (const char* name : {"홍길동", "용사2", "이", ""}) EXPECT_EQ(h.Server().IsNameAllowed(name), 1u) << name;
}

TEST(LocalServer, SetPlayerNamesTheClientAndThePlayersHuman) {
  LocalServerHarness h;
  h.Server().SetPlayer("길동", 1, 3, 2);
  EXPECT_STREQ(ClientPlayerName(), "길동");
  const ZA_HumanObject* human = h.Server().GetUserHuman();
  EXPECT_STREQ(human->GetName(), "길동");
  EXPECT_EQ(human->GetGender(), 1);
  EXPECT_EQ(human->GetHair(), 3);
  EXPECT_EQ(human->GetColor(), 2);
  // Sixteen double-byte characters: cut to fifteen, never inside one.
  std::string long_name;
  for (int i = 0; i < 16; ++i) long_name += "가";
  h.Server().SetPlayer(long_name.c_str(), 0, 1, 0);
  EXPECT_EQ(std::string(ClientPlayerName()), long_name.substr(0, 30));
  SetClientPlayerName(nullptr);
  EXPECT_STREQ(ClientPlayerName(), "");
}

TEST(LocalServer, RestartSendsItsPacketsAndLeavesAFreshWorld) {
  LocalServerHarness::Options options = LocalServerHarness::WithScript(
      "FLAGS", "CreateGVal 0 #seen 1\r\nTILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\nScreenFadeOut 1w\r\n");
  options.instantFades = false;
  LocalServerHarness h(options);
  LocalServer& s = h.Server();
  ZA_Script_Manager* scripts = ZA_Script_Manager::GetInstance();
  const int32_t freshGlobals = scripts->GetStateBlob(nullptr);
  h.Start("FLAGS");
  h.Pump(2000);
  h.FinishFades();
  h.Pump(1000);  // the script now waits for its own fade-out, held
  EXPECT_GT(scripts->GetStateBlob(nullptr), freshGlobals);
  EXPECT_EQ(s.GetFadeState(), LocalServer::kFadingOut);
  s.SetMovieShowing(1);
  const uint32_t oldPlayer = s.GetUserHuman()->GetId();
  h.TakeHexes();

  h.Send("0b 00");  // only flag 1 restarts
  h.Send("0b 01");
  h.Send("11 01");  // still waiting: freed by the restart
  h.Pump();
  // The second block comes with the end of the script.
  EXPECT_EQ(h.TakeHexes(), (std::vector<std::string>{"51 01", "4c 01", "51 01"}));
  EXPECT_EQ(h.hookCalls.back(), "gameOver");
  EXPECT_EQ(s.GetRunState(), LocalServer::kIdle);
  EXPECT_EQ(s.GetFadeState(), LocalServer::kNoFade);
  EXPECT_EQ(s.IsMovieShowing(), 0);
  EXPECT_EQ(h.time.Dispatcher().TimerCount(), 0u);
  EXPECT_EQ(s.PendingPacketCount(), 0u);
  EXPECT_EQ(s.PendingEventCount(), 0u);
  EXPECT_EQ(scripts->GetStateBlob(nullptr), freshGlobals);
  EXPECT_EQ(ZA_HumanObjectMan::GetInstance()->Count(), static_cast<size_t>(adventure_sample::kHumanCount));
  ASSERT_NE(s.GetUserHuman(), nullptr);
  EXPECT_STREQ(s.GetUserHuman()->GetName(), "용사");
  EXPECT_NE(s.GetUserHuman()->GetId(), oldPlayer);
  EXPECT_EQ(s.GetCurrentMap()->GetObjectList()->FindById(oldPlayer), nullptr);
}

// The link to the client is lost: the session ends as a restart's does,
// but the client is not told to leave, and the next start begins again.
TEST(LocalServer, ALostLinkEndsTheSessionWithoutTheLeaveOrder) {
  LocalServerHarness::Options options =
      LocalServerHarness::WithScript("AGAIN", "ImportUser 0 10 30 N\r\nScreenFadeOut 1w\r\n");
  options.instantFades = false;  // the script waits for its fade, held
  LocalServerHarness h(options);
  LocalServer& s = h.Server();
  h.Start("AGAIN");
  h.Pump(1000);
  ASSERT_EQ(s.GetRunState(), LocalServer::kRunning);
  const uint32_t oldPlayer = s.GetUserHuman()->GetId();
  h.TakeHexes();
  h.Send("11 01");  // still waiting: freed with the session
  h.Link().OnConnectionLost();
  EXPECT_EQ(s.GetRunState(), LocalServer::kIdle);
  EXPECT_EQ(s.PendingPacketCount(), 0u);
  EXPECT_NE(s.GetUserHuman()->GetId(), oldPlayer);
  for (const std::string& hex : h.TakeHexes()) EXPECT_NE(hex.substr(0, 2), "4c") << "no leave order";
  s.Start();
  EXPECT_EQ(s.GetRunState(), LocalServer::kRunning) << "a new start runs the start script again";
}

TEST(LocalServer, ScriptsThatCannotRunAreLoggedAndLeaveTheServerIdle) {
  LocalServerHarness h(LocalServerHarness::WithScript("BROKEN", "Nope 1\r\n"));
  LocalServerLogLines log;
  EXPECT_EQ(h.Server().StartScript("BROKEN"), 0u);
  EXPECT_EQ(h.Server().StartScript("MISSING"), 0u);
  EXPECT_EQ(h.Server().GetRunState(), LocalServer::kIdle);
  EXPECT_EQ(log.lines.size(), 3u);  // the compiler's failure, then each refusal
  EXPECT_EQ(h.Server().RunScript("MISSING"), 0);
  EXPECT_EQ(log.lines.size(), 4u);
  // No name: the running script ends and none starts.
  EXPECT_EQ(h.Server().RunScript(nullptr), 0);
  EXPECT_EQ(h.Server().GetFadeState(), LocalServer::kFadingOut);
  EXPECT_EQ(log.lines.size(), 4u);
}

// The player hears why the adventure cannot go on, whether it starts the
// script or a script hands over to it: the compiler's words with the name
// and line, the name of a script that is not there (with the script that
// hands over to it), the map a script shows that cannot be read, or the
// scripts of a story that hands over again and again, each before it
// waited for anything, named from the one that comes back. The failure is
// logged in the same words, the session ends, what the script at fault
// would still do reaches no game, and the next start begins afresh.
TEST(LocalServer, AScriptThatCannotStartIsToldInWordsAndEndsTheSession) {
  LocalServerHarness::Options options = LocalServerHarness::WithScript("BROKEN", "Nope 1\r\n");
  // Cut inside a block; garbled after a whole first line.
  options.AddScript("CUT", "TILE_MOVIE_START 1\r\nDo 0 1 {\r\n  PlayMusic 0 1\r\n");
  options.AddScript("PREFIX", "TILE_MOVIE_START 1\r\n))))ImportUser 0 10 30 N\r\n");
  options.AddScript("OK", "TILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\n");
  // Maps that cannot be read: the village's bytes cut to nothing, after its
  // first cells and in half (maps 3 to 5), and map 7, which is not there.
  const std::vector<uint8_t> village = adventure_sample::VillageMap();
  const size_t cuts[] = {0, 17, village.size() / 2};
  for (size_t i = 0; i < std::size(cuts); ++i) {
    const std::string number = std::to_string(3 + i);
    options.archive.push_back(
        {"00000" + number + ".map", std::vector<uint8_t>(village.begin(), village.begin() + cuts[i])});
  }
  for (const char* number : {"3", "4", "5", "7"})
    options.AddScript(std::string("MAP") + number,
                      std::string("TILE_MOVIE_START ") + number + "\r\nImportUser 0 10 30 N\r\n");
  // Hand-overs before anything waits: to itself, and to each other.
  options.AddScript("SELF", "TILE_MOVIE_END 0 \"SELF\"\r\nTILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\n");
  options.AddScript("PING", "TILE_MOVIE_END 0 \"PONG\"\r\n");
  options.AddScript(
      "PONG", "CreateGVal 0 #turns 1\r\nTILE_MOVIE_END 0 \"PING\"\r\nTILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\n");
  // A way into a ring of three, which the way does not belong to.
  options.AddScript("RING", "TILE_MOVIE_END 0 \"RING1\"\r\n");
  options.AddScript("RING1", "TILE_MOVIE_END 0 \"RING2\"\r\n");
  options.AddScript("RING2", "TILE_MOVIE_END 0 \"RING3\"\r\n");
  options.AddScript("RING3", "TILE_MOVIE_END 0 \"RING1\"\r\n");
  struct DamageCase {
    const char* target;
    const char* told;
    // When a story hands over to the target instead (HTARGET); told when null.
    const char* handedOverTold = nullptr;
  };
  const DamageCase cases[] = {
      {"BROKEN", "script BROKEN, line 1: syntax error?"},
      {"CUT", "script CUT, line 4: parse error"},
      {"PREFIX", "script PREFIX, line 2: parse error"},
      {"MISSING", "script MISSING cannot be started", "script HMISSING hands over to MISSING, which cannot be started"},
      {"MAP3", "script MAP3, map 3: cannot be read"},
      {"MAP4", "script MAP4, map 4: cannot be read"},
      {"MAP5", "script MAP5, map 5: cannot be read"},
      {"MAP7", "script MAP7, map 7: cannot be read"},
      {"SELF", "script SELF hands over again and again without waiting"},
      {"PING", "scripts PING, PONG hand over again and again without waiting"},
      {"RING", "scripts RING1, RING2, RING3 hand over again and again without waiting"},
  };
  for (const DamageCase& c : cases) {
    // The script itself, and a story that hands over to it.
    options.AddScript(
        std::string("H") + c.target,
        std::string("TILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\nTILE_MOVIE_END 1 \"") + c.target + "\"\r\n");
  }
  LocalServerHarness h(options);
  LocalServer& s = h.Server();
  std::vector<std::string> told;
  ClientHooks hooks = s.GetClientHooks();
  hooks.endWithDamage = [&told](const char* text) { told.push_back(text); };
  s.SetClientHooks(hooks);
  for (const DamageCase& c : cases)
    for (const std::string& label : {std::string(c.target), std::string("H") + c.target}) {
      SCOPED_TRACE(label);
      const std::string expected = label[0] == 'H' && c.handedOverTold ? c.handedOverTold : c.told;
      told.clear();
      LocalServerLogLines log;
      const uint32_t player = s.GetUserHuman()->GetId();
      h.Start(label.c_str());
      h.Pump(6000);
      EXPECT_EQ(s.GetRunState(), LocalServer::kIdle);
      ASSERT_EQ(told, std::vector<std::string>{expected});
      EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), expected), log.lines.end()) << "not logged";
      EXPECT_NE(s.GetUserHuman()->GetId(), player) << "the session goes on";
      EXPECT_EQ(s.GetUserHuman()->GetMap(), nullptr) << "the script at fault played on";
      EXPECT_EQ(s.GetFadeState(), LocalServer::kNoFade);
      h.Start("OK");
      EXPECT_EQ(s.GetRunState(), LocalServer::kRunning) << "a new start runs";
      h.Pump(1000);
      EXPECT_NE(s.GetUserHuman()->GetMap(), nullptr);
      s.Restart();
      h.Pump();
    }
  // Without a screen to tell, a failed start is only logged and the
  // session stays.
  hooks.endWithDamage = nullptr;
  s.SetClientHooks(hooks);
  LocalServerLogLines log;
  h.Start("HMISSING");
  h.Pump(3000);
  EXPECT_EQ(s.GetRunState(), LocalServer::kIdle);
  EXPECT_NE(s.GetUserHuman()->GetMap(), nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"script MISSING cannot be started",
                                                 "script HMISSING hands over to MISSING, which cannot be started"}));
}

// A story that waits a tick before each hand-over waits for the clock: it
// may hand over for as long as it likes, more often than any chain of
// distinct scripts may grow.
TEST(LocalServer, AStoryThatWaitsBeforeEachHandOverIsNoDamage) {
  LocalServerHarness h(LocalServerHarness::WithScript(
      "TICK", "TILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\nTILE_MOVIE_END 1 \"TICK\"\r\n"));
  LocalServer& s = h.Server();
  std::vector<std::string> told;
  h.RecordDamage(&told);
  LocalServerLogLines log;
  h.Start("TICK");
  h.Pump(static_cast<uint32_t>(3 * StoryWatch::kMaxHandOverChain * LocalServer::kScriptTickMs));
  const size_t fades = static_cast<size_t>(std::count(h.hookCalls.begin(), h.hookCalls.end(), "fadeIn(4)"));
  EXPECT_GT(fades, StoryWatch::kMaxHandOverChain) << "it handed over";
  EXPECT_EQ(told, std::vector<std::string>{});
  EXPECT_EQ(log.lines, std::vector<std::string>{});
  EXPECT_EQ(s.GetRunState(), LocalServer::kRunning);
}

// Only a script that comes back makes a loop: a chain of distinct scripts,
// each bringing the player in and handing over to the next before it
// waited for anything, runs to the script that waits, unless it is as long
// as no story is.
TEST(LocalServer, AChainOfDistinctScriptsRunsToItsEnd) {
  const size_t lengths[] = {8, StoryWatch::kMaxHandOverChain - 1, StoryWatch::kMaxHandOverChain};
  for (size_t length : lengths) {
    SCOPED_TRACE(length);
    LocalServerHarness::Options options;
    for (size_t i = 0; i <= length; ++i) {
      std::string text = "TILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\n";
      if (i < length) text += "TILE_MOVIE_END 0 \"C" + std::to_string(i + 1) + "\"\r\n";
      options.AddScript("C" + std::to_string(i), text);
    }
    LocalServerHarness h(options);
    LocalServer& s = h.Server();
    std::vector<std::string> told;
    h.RecordDamage(&told);
    h.Start("C0");
    h.Pump(static_cast<uint32_t>((length + 4) * LocalServer::kScriptTickMs));
    if (length < StoryWatch::kMaxHandOverChain) {
      EXPECT_EQ(told, std::vector<std::string>{});
      EXPECT_EQ(s.GetCurrentScript(), "C" + std::to_string(length));
      EXPECT_NE(s.GetUserHuman()->GetMap(), nullptr);
    } else {
      EXPECT_EQ(told, std::vector<std::string>{"scripts C0 to C" + std::to_string(length - 1) + " hand over " +
                                               std::to_string(length) + " times in a row without waiting"});
    }
  }
}

// A story that keeps the player out of the world, with no story screen up,
// for kMaxOutOfWorldMs of game time is damage named after its script: one
// that never brings him in, and one that leaves the screen dark after it
// did. A story screen (however long it stands) and a story that brings him
// in late, but in time, are none.
TEST(LocalServer, AStoryThatKeepsThePlayerOutOfTheWorldIsDamage) {
  const std::string waits = "WaitClicked \"nobody\" 0 1 {\r\n  PlayMusic 0 1\r\n}\r\n";
  struct Story {
    const char* name;
    std::string text;
    bool told;
    bool entered;
  };
  const Story stories[] = {
      {"NEVER", waits, true, false},
      {"DARK", "TILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\nScreenFadeOut 1\r\n" + waits, true, true},
      {"MOVIE", "ShowMovie 0 \"intro\"\r\nTILE_MOVIE_START 1\r\nImportUser 1w 10 30 N\r\n" + waits, false, false},
      {"LATE", "TILE_MOVIE_START 1\r\nImportUser 50 10 30 N\r\n" + waits, false, true},
  };
  LocalServerHarness::Options options;
  for (const Story& story : stories) options.AddScript(story.name, story.text);
  LocalServerHarness h(options);
  LocalServer& s = h.Server();
  std::vector<std::string> told;
  h.RecordDamage(&told);
  for (const Story& story : stories) {
    SCOPED_TRACE(story.name);
    told.clear();
    LocalServerLogLines log;
    h.Start(story.name);
    h.Pump(StoryWatch::kMaxOutOfWorldMs - 1000);
    EXPECT_EQ(told, std::vector<std::string>{}) << "told before its time";
    // The story's first tick comes a second after the start.
    h.Pump(3000);
    const std::string text =
        std::string("script ") + story.name + " has not brought the player into the world within 30 seconds";
    EXPECT_EQ(told, story.told ? std::vector<std::string>{text} : std::vector<std::string>{});
    EXPECT_EQ(log.lines, story.told ? std::vector<std::string>{text} : std::vector<std::string>{});
    if (!story.told) {
      EXPECT_EQ(s.GetUserHuman()->GetMap() != nullptr, story.entered);
    }
    s.Restart();
    h.Pump();
  }
}

TEST(LocalServer, RunScriptAnswersWhetherTheNamedScriptStarted) {
  LocalServerHarness h(LocalServerHarness::WithScript("MOVIE", "TILE_MOVIE_START 1\r\n"));
  EXPECT_EQ(h.Server().RunScript("MOVIE"), 1);
  EXPECT_EQ(h.Server().GetRunState(), LocalServer::kRunning);
}

TEST(LocalServer, LoadScriptReadsOneFileOfTheScriptFolder) {
  LocalServerHarness h;
  TempDir dir;
  const std::string before = plat::ProgramFolder();
  plat::SetProgramFolder(dir.Path());
  ASSERT_TRUE(plat::MakeFolder(dir.File("adventure")));
  ASSERT_TRUE(plat::MakeFolder(dir.File("adventure/script")));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("adventure/script/LOOSE.txt"), std::string("PlayMusic 0 1\r\n")));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("adventure/LOOSE.txt"), std::string("PlayMusic 0 1\r\n")));
  for (const char* name : {"../LOOSE", "..\\LOOSE", "x/../LOOSE", "c:LOOSE", "", "NONE"})
    EXPECT_EQ(h.Server().LoadScript(name), 0u) << name;
  EXPECT_EQ(h.Server().LoadScript("LOOSE"), 1u);
  EXPECT_NE(ZA_Script_Manager::GetInstance()->FindLoaded("LOOSE"), nullptr);
  plat::SetProgramFolder(before);
}

TEST(LocalServer, StoryEventArmsATimerThatDoesNothing) {
  LocalServerHarness h;
  h.Server().PostStoryEvent();
  EXPECT_EQ(h.time.Dispatcher().TimerCount(), 1u);
  h.Pump();
  EXPECT_EQ(h.time.Dispatcher().TimerCount(), 0u);
  EXPECT_TRUE(h.TakeHexes().empty());
}
