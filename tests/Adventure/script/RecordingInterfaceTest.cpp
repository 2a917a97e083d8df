// The recording fake of the script interface that the engine's tests use,
// and the list of the interface's operations it logs by.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/RecordingScriptInterface.h"
#include "support/ScriptOperations.h"

namespace {

// Calls op on game with value-initialised arguments (zeros and null pointers) and drops the
// result.
template <class Result, class... Args>
void CallWithZeros(ZA_Script_Interface& game, Result (ZA_Script_Interface::*op)(Args...)) {
  (game.*op)(Args{}...);
}

// QV_SCRIPT_OPERATIONS expands the call macro once per operation. The log must then hold one call
// per operation, in the order of kScriptOpNames, each text starting with the name and "(".
TEST(RecordingScriptInterface, EveryOperationIsLoggedAsItself) {
  RecordingScriptInterface fake;
  ZA_Script_Interface& game = fake;
#define QV_SCRIPT_OP_CALL(name) CallWithZeros(game, &ZA_Script_Interface::name);
  QV_SCRIPT_OPERATIONS(QV_SCRIPT_OP_CALL)
#undef QV_SCRIPT_OP_CALL
  ASSERT_EQ(fake.calls.size(), kScriptOpCount);
  for (size_t i = 0; i < kScriptOpCount; ++i) {
    const std::string name = kScriptOpNames[i];
    EXPECT_EQ(ScriptOpName(fake.calls[i].op), name);
    EXPECT_EQ(fake.calls[i].text.substr(0, name.size() + 1), name + "(");
  }
}

TEST(RecordingScriptInterface, LogsAnswersAndQueuesEvents) {
  RecordingScriptInterface fake;
  ZA_Script_Interface& game = fake;
  fake.tick = 4;
  // Created creatures get ids counting up from 0x20000001.
  EXPECT_EQ(game.CreateCreature(3, 4, 1, "Goblin"), 0x20000001u);
  EXPECT_EQ(game.CreateCreature(5, 6, 0, "Orc"), 0x20000002u);
  // A queued answer is returned once, then ZidedWindow goes back to returning 2.
  fake.QueueAnswer(ScriptOp::ZidedWindow, 0);
  EXPECT_EQ(game.ZidedWindow(1, 3, 9, "hello"), 0);
  EXPECT_EQ(game.ZidedWindow(1, 3, 9, "again"), 2);
  const char* options[] = {"yes", "no"};
  // Each call is stamped with the tick set at the moment it is made: the first call logs 4 and
  // AskMenu logs 5.
  fake.tick = 5;
  EXPECT_EQ(game.AskMenu(7, "Go?", 2, options), 2);
  EXPECT_EQ(game.Movie("title"), 1234u);
  EXPECT_EQ(game.GetLocX(1), -1);
  EXPECT_EQ(game.GetName(1), nullptr);
  // GetName returns null until a text is queued for it.
  fake.QueueText(ScriptOp::GetName, std::string("Mira"));
  EXPECT_STREQ(game.GetName(1), "Mira");
  const ZA_SCRIPT_VALUE args[] = {ZA_SCRIPT_VALUE(2), ZA_SCRIPT_VALUE("x")};
  game.ChangeUIState(0, args, 2);
  const ZA_SCRIPT_EVENT died = ZA_SCRIPT_EVENT::Died(0x20000001);
  game.PostScriptEvent(&died);

  // Menu options are logged joined by "|", and script values with strings quoted.
  EXPECT_EQ(fake.CallTexts(),
            (std::vector<std::string>{"CreateCreature(3,4,1,Goblin)", "CreateCreature(5,6,0,Orc)",
                                      "ZidedWindow(1,3,9,hello)", "ZidedWindow(1,3,9,again)",
                                      "AskMenu(7,Go?,2,yes|no)", "Movie(title)", "GetLocX(1)",
                                      "GetName(1)", "GetName(1)", "ChangeUIState(0,2|\"x\",2)",
                                      "PostScriptEvent(10)"}));
  EXPECT_EQ(fake.calls[0].tick, 4);
  EXPECT_EQ(fake.calls[4].tick, 5);
  EXPECT_EQ(fake.CallsOf(ScriptOp::CreateCreature).size(), 2u);
  ASSERT_EQ(fake.posted.size(), 1u);
  // The posted event is kept in the posted queue with its died id.
  EXPECT_EQ(fake.posted.front().diedId, 0x20000001u);
}

}  // namespace
