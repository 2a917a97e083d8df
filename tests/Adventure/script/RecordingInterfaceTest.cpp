// The recording fake of the script interface that the engine's tests use.
#include <gtest/gtest.h>

#include "support/RecordingScriptInterface.h"

namespace {

TEST(RecordingScriptInterface, LogsAnswersAndQueuesEvents) {
  RecordingScriptInterface fake;
  ZA_Script_Interface& game = fake;
  fake.tick = 4;
  EXPECT_EQ(game.CreateCreature(3, 4, 1, "Goblin"), 0x20000001u);
  EXPECT_EQ(game.CreateCreature(5, 6, 0, "Orc"), 0x20000002u);
  fake.QueueAnswer(7, 0);
  EXPECT_EQ(game.ZidedWindow(1, 3, 9, "hello"), 0);
  EXPECT_EQ(game.ZidedWindow(1, 3, 9, "again"), 2);
  const char* options[] = {"yes", "no"};
  fake.tick = 5;
  EXPECT_EQ(game.AskMenu(7, "Go?", 2, options), 2);
  EXPECT_EQ(game.Movie("title"), 1234u);
  EXPECT_EQ(game.GetLocX(1), -1);
  EXPECT_EQ(game.GetName(1), nullptr);
  fake.QueueText(49, std::string("Mira"));
  EXPECT_STREQ(game.GetName(1), "Mira");
  const ZA_SCRIPT_VALUE args[] = {ZA_SCRIPT_VALUE(2), ZA_SCRIPT_VALUE("x")};
  game.ChangeUIState(0, args, 2);
  const ZA_SCRIPT_EVENT died = ZA_SCRIPT_EVENT::Died(0x20000001);
  game.PostScriptEvent(&died);

  EXPECT_EQ(fake.CallTexts(),
            (std::vector<std::string>{"CreateCreature(3,4,1,Goblin)", "CreateCreature(5,6,0,Orc)",
                                      "ZidedWindow(1,3,9,hello)", "ZidedWindow(1,3,9,again)",
                                      "AskMenu(7,Go?,2,yes|no)", "Movie(title)", "GetLocX(1)",
                                      "GetName(1)", "GetName(1)", "ChangeUIState(0,2|\"x\",2)",
                                      "PostScriptEvent(10)"}));
  EXPECT_EQ(fake.calls[0].tick, 4);
  EXPECT_EQ(fake.calls[4].tick, 5);
  EXPECT_EQ(fake.CallsOf(3).size(), 2u);
  ASSERT_EQ(fake.posted.size(), 1u);
  EXPECT_EQ(fake.posted.front().diedId, 0x20000001u);
}

}  // namespace
