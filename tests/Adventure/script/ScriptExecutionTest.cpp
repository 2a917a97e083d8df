// Timelines, waits, repeats, triggers and the manager's dispatch, driven
// tick by tick through the stand-in local server.
#include <gtest/gtest.h>

#include "Adventure/script/ZA_Script_Execute.h"
#include "Adventure/script/ZA_Script_Token.h"
#include "ScriptHarness.h"

namespace {

using Strings = std::vector<std::string>;

TEST(ScriptExecution, WorkedExampleTickByTick) {
  ScriptHarness h;
  h.tick = 9;  // the tick of the start reaches nothing: the script was just started
  ASSERT_EQ(h.Run("ImportUser 0 1 1 N\n"
                  "AskMenu \"User\" 2 \"q\" \"yes\" \"no\"\n"
                  "PlayMusic 3w 7\n"
                  "PlayMusic 5 9\n"),
            0);
  struct Step {
    int32_t tick;
    const char* calls;  // the calls made at that tick
  };
  const Step steps[] = {{9, ""},  {10, "10:ImportUser(1,1,0,(null))"}, {11, ""},
                        {12, "12:AskMenu(268435457,q,2,yes|no)"}, {13, ""}, {14, ""},
                        {15, "15:PlayMusic(9)"}, {16, ""}, {17, ""}};
  for (const Step& s : steps) {
    h.game.calls.clear();
    h.Tick();
    EXPECT_EQ(h.Joined(), s.calls) << "tick " << s.tick;
  }
  h.Answer(2, 1);  // the context's tick is 17: since-wait is 2 at tick 17
  EXPECT_EQ(h.Global("LAST_ASK_MENU_ANSWER"), 1);
  EXPECT_EQ(h.Global("LAST_ASKED_OBJ"), 1);
  h.game.calls.clear();
  h.Tick();  // 18
  EXPECT_EQ(h.Joined(), "18:PlayMusic(7)");
  h.Tick();
  EXPECT_FALSE(h.Running());
}

TEST(ScriptExecution, PlainFramesRunWhileWaitRelativeOnesWaitAndZeroWRunsInTheSamePass) {
  ScriptHarness h;
  h.Run("ImportUser 0 1 1 N\n"
        "AskMenu \"User\" 0 \"q\" \"a\"\n"
        "PlayMusic 0w 1\n"
        "PlayMusic 2w 2\n"
        "PlayMusic 3 3\n");
  h.Ticks(6);
  h.Answer(2, 0);
  h.Ticks(3);
  EXPECT_EQ(h.Transcript(), (Strings{"1:ImportUser(1,1,0,(null))", "1:AskMenu(268435457,q,1,a)", "1:PlayMusic(1)",
                                     "4:PlayMusic(3)", "7:PlayMusic(2)"}));
}

TEST(ScriptExecution, RepeatCountsAndKeys) {
  struct Case {
    const char* repeat;
    Strings calls;
  };
  const Case cases[] = {
      {"@REPEAT 2 3 ", {"2:SetLocation(268435457,1,1)", "4:SetLocation(268435457,1,1)", "6:SetLocation(268435457,1,1)"}},
      {"@REPEAT 2 1 ", {"2:SetLocation(268435457,1,1)"}},
      {"@REPEAT 2 (0 - 4) ", {"2:SetLocation(268435457,1,1)"}},
      // Count 0 repeats until another statement acts on the object (frame 7).
      {"@REPEAT 2 0 ", {"2:SetLocation(268435457,1,1)", "4:SetLocation(268435457,1,1)", "6:SetLocation(268435457,1,1)",
                        "7:SetLocation(268435457,5,5)"}},
  };
  for (const Case& c : cases) {
    ScriptHarness h;
    h.Run(std::string("ImportUser 0 1 1 N\n") + c.repeat + "SetLocation \"User\" 1 1 1\n" +
          "SetLocation \"User\" 6 5 5\n");
    h.Ticks(12);
    Strings calls = h.Transcript();
    ASSERT_GE(calls.size(), 2u) << c.repeat << testing::PrintToString(h.failures);
    calls.erase(calls.begin());  // the import
    if (std::string(c.repeat) != "@REPEAT 2 0 ") calls.pop_back();  // the later statement
    EXPECT_EQ(calls, c.calls) << c.repeat;
  }
  // A statement that sets no key runs once; a string count is refused.
  ScriptHarness once;
  once.Run("@REPEAT 1 0 PlayMusic 0 4\n");
  once.Ticks(5);
  EXPECT_EQ(once.Transcript(), (Strings{"1:PlayMusic(4)"}));
  ScriptHarness bad;
  bad.Run("ImportUser 0 1 1 N\n@REPEAT 1 \"x\" ShowEmoticon \"User\" 0 3\n");
  bad.Ticks(2);
  EXPECT_EQ(bad.failures, (Strings{"2: repeat delay is not INTEGER!!"}));
}

TEST(ScriptExecution, ClickTriggersRunPerClickAndCancelWaitGroupEndsOneGroup) {
  ScriptHarness h;
  h.Run("ImportUser 0 1 1 N\n"
        "WaitClicked \"User\" 0 1 {\n  PlayMusic 0 1\n}\n"
        "WaitClicked \"User\" 0 2 {\n  PlayMusic 0 2\n  PlayMusic 1 3\n}\n"
        "Wait 0 until #go\n"
        "CancelWaitGroup 1w 1\n"
        "PlayMusic 5w 9\n");
  h.manager.GetGlobalScope()->DefineVariable("go", ZA_SCRIPT_VALUE(0));
  h.Ticks(3);
  h.Click(0x10000001);
  EXPECT_EQ(h.Global("LAST_CLICKED_OBJECT"), 1);
  h.Ticks(2);
  h.Click(0x10000002);  // another object: nothing
  h.Click(0x10000001);
  h.Ticks(1);
  EXPECT_EQ(h.Transcript(), (Strings{"1:ImportUser(1,1,0,(null))", "2:PlayMusic(1)", "2:PlayMusic(2)", "3:PlayMusic(3)",
                                     "4:PlayMusic(1)", "4:PlayMusic(2)", "5:PlayMusic(3)"}));
  h.manager.GetGlobalScope()->SetVariable("go", ZA_SCRIPT_VALUE(1));
  h.Ticks(2);  // the wait ends at 6, group 1 goes at 7
  h.game.calls.clear();
  h.Click(0x10000001);
  h.Ticks(2);
  EXPECT_EQ(h.Transcript(), (Strings{"7:PlayMusic(2)", "8:PlayMusic(3)"}));
  // The main block still waits for its last statement; the group-2 trigger
  // keeps the script alive after it.
  h.Ticks(5);
  EXPECT_TRUE(h.Running());
}

TEST(ScriptExecution, RunningAHandlerStatementAgainDoesNotPileUpHandlers) {
  ScriptHarness h;
  h.Run("ImportUser 0 1 1 N\n@REPEAT 1 0 WaitClicked \"User\" 1 1 {\n  PlayMusic 0 1\n}\n");
  h.Ticks(20);
  h.Click(0x10000001);
  h.Tick();
  EXPECT_EQ(h.game.CallsOf(ScriptOp::PlayMusic).size(), 1u);
  ZA_Script* script = h.manager.FindRunning(0);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->GetContext()->ExecutionCount(), 2u);
}

TEST(ScriptExecution, DoRunsThenOrElseAndWaitsForTheEndEvent) {
  struct Case {
    const char* condition;
    Strings calls;
  };
  const Case cases[] = {
      // The nested block starts at the event after the Do; each ended
      // execution posts its end once.
      {"1", {"2:PlayMusic(1)", "4:PlayMusic(2)", "4:PostScriptEvent(6)", "5:PlayMusic(9)", "5:PostScriptEvent(6)"}},
      {"0", {"2:PlayMusic(3)", "2:PostScriptEvent(6)", "3:PlayMusic(9)", "3:PostScriptEvent(6)"}},
  };
  for (const Case& c : cases) {
    ScriptHarness h;
    h.Run(std::string("Do 0 ") + c.condition + " {\n  PlayMusic 0 1\n  PlayMusic 2 2\n} else {\n  PlayMusic 0 3\n}\n" +
          "PlayMusic 1w 9\n");
    h.Ticks(8);
    Strings calls;
    for (const auto& call : h.game.calls) calls.push_back(std::to_string(call.tick) + ":" + call.text);
    EXPECT_EQ(calls, c.calls) << c.condition;
    EXPECT_FALSE(h.Running());
  }
  // No else-block and a false condition: nothing runs and nothing waits.
  ScriptHarness h;
  h.Run("Do 0 0 {\n  PlayMusic 0 1\n}\nPlayMusic 1w 9\n");
  h.Ticks(3);
  EXPECT_EQ(h.Transcript(), (Strings{"2:PlayMusic(9)"}));
}

// Do holds back only the wait-relative lines after it: a plain frame keeps
// the main block's clock while the nested block runs, and a wait-relative
// line already due in the Do's own pass runs in that pass, before the block.
TEST(ScriptExecution, DoHoldsBackOnlyWaitRelativeLinesThatFallDueLater) {
  ScriptHarness h;
  h.Run("Do 0 1 {\n  PlayMusic 0 1\n  PlayMusic 4 2\n}\n"
        "PlayMusic 0w 10\n"
        "PlayMusic 2 20\n"
        "PlayMusic 1w 30\n");
  h.Ticks(9);
  EXPECT_EQ(h.Transcript(), (Strings{"1:PlayMusic(10)", "2:PlayMusic(1)", "3:PlayMusic(20)", "6:PlayMusic(2)",
                                     "7:PlayMusic(30)"}));
  EXPECT_FALSE(h.Running());
}

TEST(ScriptExecution, DoWithoutInterfaceStillEnds) {
  ZA_Script_Manager manager;
  const char text[] = "Do 0 1 {\n  CreateGVal 0 #x 1\n}\nCreateGVal 1w #y 2\n";
  ASSERT_EQ(manager.LoadScript("s", text, sizeof text - 1), 1);
  ASSERT_EQ(manager.Start("s", nullptr), 0);
  for (int32_t t = 0; t < 6; ++t) {
    const ZA_SCRIPT_EVENT e = ZA_SCRIPT_EVENT::Tick(t);
    manager.DispatchEvent(&e);
  }
  ZA_SCRIPT_VALUE y;
  EXPECT_TRUE(manager.GetGlobalScope()->FindVariable("y", y));
  EXPECT_EQ(y.GetInteger(), 2);
  EXPECT_TRUE(manager.IsIdle());
}

TEST(ScriptExecution, WaitKindsEndOnTheirEvents) {
  struct Case {
    const char* wait;
    void (*event)(ScriptHarness&);
    void (*wrong)(ScriptHarness&);
  };
  const Case cases[] = {
      {"ShowMovie 0 \"intro\"", [](ScriptHarness& h) { h.MovieEnd(1234); }, [](ScriptHarness& h) { h.MovieEnd(1); }},
      {"ScreenFadeOut 0", [](ScriptHarness& h) { h.FadeDone(0); }, [](ScriptHarness& h) { h.FadeDone(1); }},
      {"ScreenFadeIn 0", [](ScriptHarness& h) { h.FadeDone(1); }, [](ScriptHarness& h) { h.FadeDone(0); }},
      {"ZidedWindow \"User\" 0 0 1 \"hi\"", [](ScriptHarness& h) { h.WindowClosed(2); },
       [](ScriptHarness& h) { h.WindowClosed(3); }},
      {"ShowWorldMap 0 \"a\" \"b\" 1 2", [](ScriptHarness& h) { h.WorldMap(7); },
       [](ScriptHarness& h) { h.Click(1); }},
  };
  for (const Case& c : cases) {
    ScriptHarness h;
    h.Run(std::string("ImportUser 0 1 1 N\n") + c.wait + "\nPlayMusic 1w 5\n");
    h.Ticks(3);
    c.wrong(h);
    h.Ticks(2);
    EXPECT_TRUE(h.game.CallsOf(ScriptOp::PlayMusic).empty()) << c.wait;
    c.event(h);
    h.Ticks(2);
    EXPECT_EQ(h.game.CallsOf(ScriptOp::PlayMusic).size(), 1u) << c.wait;
  }
}

TEST(ScriptExecution, FadeStopsScriptTime) {
  ScriptHarness h;
  h.Run("PlayMusic 3 1\n");
  h.Ticks(2);
  h.fading = true;
  h.Ticks(10);
  EXPECT_TRUE(h.game.calls.empty());
  h.fading = false;
  h.Ticks(3);
  EXPECT_EQ(h.Transcript(), (Strings{"4:PlayMusic(1)"}));
}

TEST(ScriptExecution, DeathAndSpellTriggers) {
  ScriptHarness h;
  h.Run("CreateCreature 0 1 1 N \"orc\"\n"
        "WaitDie \"orc\" 0 0 {\n  PlayMusic 0 1\n}\n"
        "WaitSpelled \"orc\" 0 0 \"Fire\" {\n  PlayMusic 0 2\n}\n");
  h.Ticks(2);
  h.Spell(0x20000001, "fire");  // names compare byte for byte
  h.Spell(0x20000001, "Fire");
  EXPECT_EQ(h.Global("LAST_SPELLED_OBJECT"), 1);
  h.Death(0x20000001);
  EXPECT_EQ(h.Transcript(), (Strings{"1:CreateCreature(1,1,0,orc)", "1:PlayMusic(2)", "1:PlayMusic(1)"}));
}

TEST(ScriptManager, TileMovieEndStopsAndHandsOver) {
  ScriptHarness h;
  h.Run("WaitClicked 1 0 1 {\n  PlayMusic 0 1\n}\nTILE_MOVIE_END 1\nPlayMusic 2 2\n");
  h.Ticks(3);
  EXPECT_EQ(h.Transcript(), (Strings{"2:TileMovieEnd()", "2:RunScript((null))"}));
  EXPECT_FALSE(h.Running());
}

TEST(ScriptManager, FailureIsReportedAndOtherScriptsGoOn) {
  ScriptHarness h;
  h.Run("PlayMusic 1 \"x\"\nPlayMusic 2 1\n", "bad");
  ASSERT_EQ(h.Run("PlayMusic 0 5\n", "good"), 1);
  h.Ticks(4);
  // The failing statement stays due and fails again at every tick.
  EXPECT_EQ(h.failures, (Strings{"1: music index must be INTEGER", "1: music index must be INTEGER"}));
  EXPECT_EQ(h.Transcript(), (Strings{"1:PlayMusic(5)"}));
  EXPECT_TRUE(h.manager.FindRunning(0));
}

TEST(ScriptManager, LoadStartStopAndReset) {
  ScriptHarness h;
  EXPECT_EQ(h.manager.LoadScript("a", "PlayMusic 0 1", 13), 1);
  EXPECT_EQ(h.manager.LoadScript("a", "garbage {", 9), 1);  // the first compilation stays
  EXPECT_EQ(h.manager.LoadScript("b", "{", 1), 0);
  EXPECT_EQ(h.manager.Start("b", &h.game), -1);
  EXPECT_EQ(h.manager.Start("a", &h.game), 0);
  EXPECT_EQ(h.manager.Stop(7), 0);
  // Unloading keeps the block of the running script alive.
  h.manager.Reset();
  EXPECT_EQ(h.manager.FindLoaded("a"), nullptr);
  h.Ticks(2);
  EXPECT_EQ(h.Transcript(), (Strings{"1:PlayMusic(1)"}));
  EXPECT_EQ(h.manager.Stop(0), 0);  // it ended by itself
  // A translation failure is thrown on and leaves no parse tree behind.
  try {
    h.manager.LoadScript("c", "Nope 1", 6);
    ADD_FAILURE();
  } catch (ZA_SCRIPT_EXCEPTION* e) {
    EXPECT_STREQ(e->GetMessage(), "syntax error?");
    delete e;
  }
  EXPECT_EQ(ParseTokenCount(), 0u);
  EXPECT_EQ(h.manager.FindLoaded("c"), nullptr);
}

// A compiled script outlives its manager and runs in another as there, as
// often as it is started and through Reset; a script compiled there first
// keeps its name.
TEST(ScriptManager, AScriptCompiledElsewhereRunsAsCompiledHereAndStaysThroughReset) {
  ZA_Script_Manager::Loaded a, b;
  {
    ScriptHarness first;
    ASSERT_EQ(first.manager.LoadScript("a", "PlayMusic 0 1", 13), 1);
    ASSERT_EQ(first.manager.LoadScript("b", "PlayMusic 0 2", 13), 1);
    a = *first.manager.FindLoaded("a");
    b = *first.manager.FindLoaded("b");
  }
  ScriptHarness h;
  ASSERT_EQ(h.manager.LoadScript("b", "PlayMusic 0 3", 13), 1);
  h.manager.AddLoaded("a", a);
  h.manager.AddLoaded("b", b);
  EXPECT_NE(h.manager.FindLoaded("b")->block, b.block);
  EXPECT_FALSE(h.manager.GetLoaded().count("a"));  // not compiled here
  for (int run = 0; run < 2; ++run) {
    h.manager.Reset();
    ASSERT_GE(h.manager.Start("a", &h.game), 0) << "run " << run;
    h.Ticks(2);
  }
  EXPECT_EQ(h.Transcript(), (Strings{"1:PlayMusic(1)", "3:PlayMusic(1)"}));
  // Reset forgot the b compiled here; the one handed in is found now.
  EXPECT_EQ(h.manager.FindLoaded("b")->block, b.block);
  ASSERT_GE(h.manager.Start("b", &h.game), 0);
  h.Ticks(2);
  EXPECT_EQ(h.Transcript(), (Strings{"1:PlayMusic(1)", "3:PlayMusic(1)", "5:PlayMusic(2)"}));
}

// A text the parser does not take whole: kept up to its last complete
// top-level statement (or not at all), or refused with the line where the
// parse stopped, keeping nothing.
TEST(ScriptManager, ATextNotParsedWholeIsCutOrRefused) {
  struct BrokenText {
    std::string text;
    bool prefixKept;
    int32_t line;
    const char* message;
  };
  const std::string deep = "PlayMusic 0 1\nPlayMusic 0 " + std::string(20000, '(') + "1\n";
  const BrokenText cases[] = {
      {"PlayMusic 0 1\n))))PlayMusic 0 2\n", true, 2, "parse error"},
      {"PlayMusic 0 1\nDo 0 1 {\n  PlayMusic 0 2\n", false, 4, "parse error"},  // cut inside a block
      {"PlayMusic 0 1\n}\nPlayMusic 0 2\n", true, 2, "parse error"},
      {deep, false, 2, "parser stack overflow"},
  };
  for (const BrokenText& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const int32_t length = static_cast<int32_t>(c.text.size());
    {
      ScriptHarness h;
      ASSERT_EQ(h.manager.LoadScript("s", c.text.data(), length), c.prefixKept ? 1 : 0);
      if (c.prefixKept) {
        h.manager.Start("s", &h.game);
        h.Ticks(2);
        EXPECT_EQ(h.Transcript(), (Strings{"1:PlayMusic(1)"}));
      }
    }
    ZA_Script_Manager manager;
    try {
      manager.LoadScript("s", c.text.data(), length, ZA_Script_Manager::TextFaults::kRefuse);
      ADD_FAILURE() << "not refused";
    } catch (ZA_SCRIPT_EXCEPTION* e) {
      EXPECT_EQ(e->GetLine(), c.line);
      EXPECT_STREQ(e->GetMessage(), c.message);
      delete e;
    }
    EXPECT_EQ(manager.FindLoaded("s"), nullptr);
    EXPECT_EQ(ParseTokenCount(), 0u);
  }
  // A whole text is compiled as ever.
  ZA_Script_Manager manager;
  EXPECT_EQ(manager.LoadScript("s", "PlayMusic 0 1\n", 14, ZA_Script_Manager::TextFaults::kRefuse), 1);
}

TEST(ScriptManager, AStartedScriptHandlesOneEventAndTellsWhenItsExecutionsEnded) {
  ScriptHarness h;
  ASSERT_EQ(h.Run("PlayMusic 1 7\n"), 0);
  ZA_Script* script = h.manager.FindRunning(0);
  ASSERT_NE(script, nullptr);
  bool finished = true;
  EXPECT_FALSE(script->HandleEvent(nullptr, &finished));
  EXPECT_FALSE(finished);
  const ZA_SCRIPT_EVENT first = ZA_SCRIPT_EVENT::Tick(0);
  EXPECT_TRUE(script->HandleEvent(&first, &finished));
  EXPECT_FALSE(finished) << "the line waits for tick 1";
  EXPECT_TRUE(h.Transcript().empty());
  const ZA_SCRIPT_EVENT second = ZA_SCRIPT_EVENT::Tick(1);
  EXPECT_TRUE(script->HandleEvent(&second, &finished));
  EXPECT_TRUE(finished);
  EXPECT_FALSE(script->IsInDispatch());
  ASSERT_EQ(h.Transcript().size(), 1u);
  EXPECT_NE(h.Transcript()[0].find(":PlayMusic(7)"), std::string::npos) << h.Transcript()[0];
  script->Finish();
  EXPECT_FALSE(script->HandleEvent(&second, &finished)) << "not started any more";
  EXPECT_FALSE(finished);
}

TEST(ScriptManager, TheTextQuestionIsNoCommandOfTheLanguage) {
  ScriptHarness h;
  try {
    h.manager.LoadScript("t", "AskText 1 0 \"q\"", 16);
    ADD_FAILURE();
  } catch (ZA_SCRIPT_EXCEPTION* e) {
    delete e;
  }
  EXPECT_EQ(h.manager.FindLoaded("t"), nullptr);
}

TEST(ScriptManager, ExecutionEndedTwiceInOnePassPostsOnce) {
  ScriptHarness h;
  // The trigger block cancels its own group and then runs out in the same pass.
  h.Run("WaitClicked 1 0 3 {\n  CancelWaitGroup 0 3\n}\nWaitClicked 1 0 4 {\n  PlayMusic 0 1\n}\n", "s");
  h.manager.FindRunning(0)->GetContext()->AddMapObject("x", 77);
  h.Ticks(2);
  h.Click(77);
  h.Click(77);
  // The main block's end and the cancelled trigger's end, once each.
  ASSERT_EQ(h.game.CallsOf(ScriptOp::PostScriptEvent).size(), 2u);
  EXPECT_NE(h.game.posted.size(), 3u);
  EXPECT_EQ(h.game.CallsOf(ScriptOp::PlayMusic).size(), 2u);
}

}  // namespace

namespace {

// The local server runs one script at a time: RunScript ends the current
// one and starts the named one, from inside the dispatch.
class HandOverGame : public RecordingScriptInterface {
 public:
  ScriptHarness* h = nullptr;
  int32_t RunScript(const char* name) override {
    RecordingScriptInterface::RunScript(name);
    h->manager.Stop(static_cast<uint32_t>(h->scriptId));
    h->scriptId = h->manager.Start(name, this);
    return 1;
  }
};

TEST(ScriptManager, RunScriptHandsOverInsideTheDispatch) {
  ScriptHarness h;
  HandOverGame game;
  game.h = &h;
  const char first[] = "PlayMusic 0 1\nTILE_MOVIE_END 1 \"second\"\nPlayMusic 1 2\n";
  const char second[] = "PlayMusic 0 3\n";
  ASSERT_EQ(h.manager.LoadScript("first", first, sizeof first - 1), 1);
  ASSERT_EQ(h.manager.LoadScript("second", second, sizeof second - 1), 1);
  h.scriptId = h.manager.Start("first", &game);
  for (int32_t t = 0; t < 5; ++t) {
    game.tick = t;
    const ZA_SCRIPT_EVENT e = ZA_SCRIPT_EVENT::Tick(t);
    h.manager.DispatchEvent(&e);
  }
  // The first script finished its pass (PlayMusic 2 at the same frame) before
  // it went; the second started with the next dispatch.
  EXPECT_EQ(game.CallTexts(), (std::vector<std::string>{"PlayMusic(1)", "TileMovieEnd()", "RunScript(second)",
                                                        "PlayMusic(2)", "PostScriptEvent(6)", "PlayMusic(3)",
                                                        "PostScriptEvent(6)"}));
  EXPECT_EQ(game.CallsOf(ScriptOp::PlayMusic).back().tick, 3);
  EXPECT_EQ(h.scriptId, 1);
}

TEST(ScriptManager, CancelEventForTheContextEndsItsGroupFirst) {
  ScriptHarness h;
  h.Run("WaitClicked 1 0 5 {\n  PlayMusic 0 1\n}\nWaitClicked 1 0 6 {\n  PlayMusic 0 2\n}\n");
  h.manager.FindRunning(0)->GetContext()->AddMapObject("x", 77);
  h.Ticks(2);
  const uint32_t contextId = h.manager.FindRunning(0)->GetContext()->GetId();
  h.Post(ZA_SCRIPT_EVENT::CancelWaitGroup(contextId + 100, 5));  // another context: nothing
  h.Post(ZA_SCRIPT_EVENT::CancelWaitGroup(contextId, 5));
  h.Click(77);
  EXPECT_EQ(h.Transcript(), (std::vector<std::string>{"1:PlayMusic(2)"}));
}

}  // namespace
