// Expression evaluation and the built-in functions, each case one line of
// script text evaluated in a running script.
#include <gtest/gtest.h>

#include "Adventure/script/ZA_Script_Exp.h"
#include "ScriptHarness.h"

namespace {

// "i:<n>", "s:<text>" or "E<line>:<message>" for an expression evaluated on
// script line 3, after the player and a creature were placed.
std::string Eval(const std::string& expression, ScriptHarness* given = nullptr) {
  // Uses a fresh harness unless the caller passes one, so a test can queue game answers first and
  // read the transcript afterwards.
  ScriptHarness local;
  ScriptHarness& h = given ? *given : local;
  // Defined before the script starts, so #n is 7 and #t is "ab" in every expression.
  h.manager.GetGlobalScope()->DefineVariable("n", ZA_SCRIPT_VALUE(7));
  h.manager.GetGlobalScope()->DefineVariable("t", ZA_SCRIPT_VALUE("ab"));
  const std::string text = "ImportUser 0 1 1 N\nCreateCreature 0 2 2 S \"orc\"\nCreateGVal 0 #r " + expression + "\n";
  try {
    // The expression text also serves as the script's name; a negative start result means the
    // script never ran.
    if (h.Run(text, expression.c_str()) < 0) return "not compiled";
  } catch (ZA_SCRIPT_EXCEPTION* e) {
    // Compile-time errors arrive as heap pointers that this catch must delete. The "T" prefix
    // keeps them apart from run-time failures, for example "T3:..." for the call with 17
    // arguments.
    std::string out = "T" + std::to_string(e->GetLine()) + ":" + e->GetMessage();
    delete e;
    return out;
  }
  // All three lines are at frame 0, so two ticks are enough for them to run.
  h.Ticks(2);
  // Only the first run-time failure counts, in the form "<line>: <message>", which gives "E3:
  // divide by zero".
  if (!h.failures.empty()) return "E" + h.failures.front();
  ZA_SCRIPT_VALUE v;
  if (!h.manager.GetGlobalScope()->FindVariable("r", v)) return "unset";
  if (v.GetType() == ZA_SCRIPT_VALUE::kString) return std::string("s:") + v.GetString();
  return "i:" + std::to_string(v.GetInteger());
}

// Integers are 32-bit and wrap: 2147483647 + 1 gives -2147483648, 65536 * 65536 gives 0, and the
// lowest value divided by -1 stays the same. Division truncates toward zero (-7 / 2 is -3). && and
// || give 0 or 1, and && does not stop early: 0 && (1 / 0) still fails.
TEST(ScriptExpression, OperatorsTypesAndErrors) {
  struct Case {
    const char* expression;
    const char* result;
  };
  // Strings compare by their characters ("b" > "abc"), and + joins them. A missing function is
  // reported before its arguments are evaluated (_nope(1 / 0)), and 16 arguments are accepted
  // while 17 are refused when the script is compiled.
  const Case cases[] = {
      {"7 / 2", "i:3"},
      {"(0 - 7) / 2", "i:-3"},
      {"2147483647 + 1", "i:-2147483648"},
      {"(0 - 2147483647 - 1) / (0 - 1)", "i:-2147483648"},
      {"65536 * 65536", "i:0"},
      {"0 - 2147483647 - 2", "i:2147483647"},
      {"1 / 0", "E3: divide by zero"},
      {"0 / 5", "i:0"},
      {"0 && (1 / 0)", "E3: divide by zero"},
      {"1 || 0", "i:1"},
      {"0 || 0", "i:0"},
      {"3 && 4", "i:1"},
      {"6 & 3", "i:2"},
      {"6 | 3", "i:7"},
      {"!5", "i:0"},
      {"!0", "i:1"},
      {"!\"a\"", "E3: type error : type of operand of operator ! must be INT"},
      {"\"ab\" < \"abc\"", "i:1"},
      {"\"abc\" < \"abd\"", "i:1"},
      {"\"b\" > \"abc\"", "i:1"},
      {"\"ab\" == #t", "i:1"},
      {"\"ab\" <= #t", "i:1"},
      {"\"ab\" >= #t", "i:1"},
      {"3 > 2", "i:1"},
      {"3 >= 4", "i:0"},
      {"2 < 3", "i:1"},
      {"3 <= 3", "i:1"},
      {"5 == 4", "i:0"},
      {"\"ab\" + \"cd\"", "s:abcd"},
      {"\"\" + \"\"", "s:"},
      {"#t + #t + #t", "s:ababab"},
      {"#n + 1", "i:8"},
      {"1 + \"a\"", "E3: type error : types of both operands must be same"},
      {"\"a\" == 1", "E3: type error : type mismatch for two operands of binary operator"},
      {"\"a\" - \"b\"", "E3: type error : type of operand of operator & and | must be INT"},
      {"\"a\" && 1", "E3: type error : type of operand of operator & and | must be INT"},
      {"1 | \"a\"", "E3: type error : type of operand of operator & and | must be INT"},
      {"#missing", "E3: variable 'missing' not found"},
      {"_nope(1 / 0)", "E3: function 'nope' not found"},
      {"_abs(1 / 0)", "E3: divide by zero"},
      {"_abs(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)", "i:1"},
      {"_abs(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17)",
       "T3:function call 'abs' : 파라미터 개수는 16개를 넘을 수 없습니다."},
  };
  // Each expression runs in its own harness, so no row sees another row's variables.
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
}

TEST(ScriptExpression, JoiningATextToItselfIsCapped) {
  ScriptHarness h;
  h.manager.GetGlobalScope()->DefineVariable("s", ZA_SCRIPT_VALUE("abcdefgh"));
  h.Run("ImportUser 0 1 1 N\nWaitClicked \"User\" 0 1 {\n  SetVal 0 #s #s + #s\n}\n");
  h.Ticks(2);
  for (int i = 0; i < 14; ++i) h.Click(0x10000001);
  ASSERT_FALSE(h.failures.empty());
  EXPECT_EQ(h.failures[0], "3: string too long");
  EXPECT_EQ(h.GlobalText("s").size(), ZA_Script_Exp::kMaxStringLength);
}

TEST(ScriptExpression, LocalVariablesHideGlobalOnes) {
  ScriptHarness h;
  // Trace: global v is 1, then a local v of 2 hides it; SetVal makes the local 12, seen copies 12,
  // and the second CreateLVal keeps 12. The global v stays 1, and SetVal on the undefined #nobody
  // reports no failure.
  h.Run("CreateGVal 0 #v 1\nCreateLVal 0 #v 2\nSetVal 1 #v #v + 10\nCreateGVal 2 #seen #v\nCreateLVal 2 #v 99\n"
        "CreateGVal 3 #after #v\nSetVal 3 #nobody 1\n");
  h.Ticks(5);
  EXPECT_EQ(h.Global("v"), 1);
  EXPECT_EQ(h.Global("seen"), 12);
  EXPECT_EQ(h.Global("after"), 12);  // CreateLVal keeps an existing value
  EXPECT_TRUE(h.failures.empty());
}

TEST(ScriptBuiltIns, Table) {
  struct Case {
    const char* call;
    const char* result;
    const char* gameCall;  // the last call of the game, "" when none after the placing
  };
  // The last game call is expected to be "" when lookup of an unknown name, a missing argument or
  // a string argument returns 0 or an empty string without calling the game.
  const Case cases[] = {
      {"_GetName(\"User\")", "s:Hero", "GetName(268435457)"},
      {"_GetName()", "s:", ""},
      {"_GetName(\"nobody\")", "s:", ""},
      {"_GetLocX(\"nobody\")", "i:0", ""},
      {"_GetLocX(2)", "i:-1", "GetLocX(536870913)"},
      {"_GetLocY(\"orc\")", "i:-1", "GetLocY(536870913)"},
      {"_GetObjNum(\"orc\")", "i:2", ""},
      {"_GetObjNum(3)", "i:0", ""},
      {"_GetHumanGender(1)", "i:2", "GetHumanGender(268435457)"},
      {"_GetObjSpelledState(1)", "i:0", "GetObjSpelledState(268435457)"},
      {"_CheckObjExist(\"orc\")", "i:0", "CheckObjExist(536870913)"},
      {"_CheckItemExist(1)", "i:0", ""},
      {"_CheckItemExist(1, \"x\")", "i:0", ""},
      {"_CheckItemExist(1, 3)", "i:0", "CheckItemExist(268435457,3)"},
      {"_GetItemName(1, 0)", "s:", "GetItemName(268435457,0)"},
      {"_GetJob(1)", "i:6", "GetJob(268435457)"},
      {"_GetMonsterCount(5)", "i:0", "GetMonsterCount()"},
      {"_abs(0 - 3)", "i:3", ""},
      {"_abs(\"3\")", "i:0", ""},
      {"_abs()", "i:0", ""},
      {"_GetName(\"User\") + \"/\" + _GetName(\"orc\")", "s:Hero/Orc", "GetName(536870913)"},
  };
  for (const Case& c : cases) {
    ScriptHarness h;
    // The queued answers are used in call order, so the joined row gets "Hero" first and "Orc"
    // second.
    h.game.QueueText(ScriptOp::GetName, "Hero");
    h.game.QueueText(ScriptOp::GetName, "Orc");
    EXPECT_EQ(Eval(c.call, &h), c.result) << c.call;
    const std::vector<std::string> calls = h.Transcript();
    // Removes the "tick:" prefix so only the call text is compared.
    const std::string last = calls.empty() ? "" : calls.back().substr(calls.back().find(':') + 1);
    // rfind from position 0 tests for a prefix: the last call is still the orc's placing, so the
    // built-in made no call of its own.
    const bool placing = last.rfind("CreateCreature", 0) == 0;
    EXPECT_EQ(placing ? "" : last, c.gameCall) << c.call;
  }
}

TEST(ScriptBuiltIns, RemovedObjectsNoLongerResolve) {
  ScriptHarness h;
  EXPECT_EQ(Eval("_GetObjNum(\"orc\")", &h), "i:2");
  ScriptHarness h2;
  // Here the orc is the only object placed; after RemoveObj at frame 1, neither its name nor a
  // number finds it at frame 2.
  h2.Run("CreateCreature 0 2 2 S \"orc\"\nRemoveObj \"orc\" 1\nCreateGVal 2 #a _GetObjNum(1)\n"
         "CreateGVal 2 #b _GetLocX(\"orc\")\n");
  h2.Ticks(4);
  EXPECT_EQ(h2.Global("a"), 0);
  EXPECT_EQ(h2.Global("b"), 0);
  // The transcript shows no GetLocX call, so the removed object was never passed to the game.
  EXPECT_EQ(h2.Joined(), "1:CreateCreature(2,2,2,orc) 2:RemoveObj(536870913)");
}

}  // namespace
