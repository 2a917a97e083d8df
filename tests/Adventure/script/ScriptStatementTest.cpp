// One table per statement family: a line of script against the calls it
// makes on the game, or the failure it reports.
#include <gtest/gtest.h>

#include "Adventure/script/ZA_Script_Command.h"
#include "ScriptHarness.h"

namespace {

// The player is handle 1 (0x10000001), the creature "orc" handle 2
// (0x20000001); the line under test is line 3 and runs at tick 1.
std::string RunLine(const std::string& line, int ticks = 2) {
  // Each row gets a fresh harness, so transcripts, failures and globals from one case never reach
  // the next.
  ScriptHarness h;
  // The two setup statements put the line under test third in the script, which is why most
  // expected texts carry T3 or E3; a case that spans several script lines can report a later one,
  // such as T5.
  const std::string text = "ImportUser 0 1 1 N\nCreateCreature 0 2 2 S \"orc\"\n" + line + "\n";
  // A negative result from Run means the text did not compile without an exception being thrown.
  try {
    if (h.Run(text) < 0) return "not compiled";
  } catch (ZA_SCRIPT_EXCEPTION* e) {
    // The exception is a heap object owned by the catcher. Its line is used as given, so a bare
    // "Save" reports T0 rather than the line of the statement.
    std::string out = "T" + std::to_string(e->GetLine()) + ":" + e->GetMessage();
    delete e;
    return out;
  }
  // The default of two ticks is enough for a zero-frame statement. A statement given a later frame
  // compiles but makes no call within these ticks, so its row expects an empty result.
  h.Ticks(ticks);
  std::string out;
  for (const std::string& c : h.Transcript()) {
    // The setup calls are dropped by their exact transcript text, so a case that imports the
    // player with other arguments still shows its call, e.g. "ImportUser(3,4,1,me)".
    if (c.find("ImportUser(1,1,0,(null))") != std::string::npos || c.find("CreateCreature(2,2,2,orc)") != std::string::npos) continue;
    if (!out.empty()) out += ' ';
    // Each transcript entry is "tick:call". Cutting after the first colon removes the tick and
    // leaves the call text whole.
    out += c.substr(c.find(':') + 1);
  }
  // A failing statement stays due: only its first failure is shown.
  if (!h.failures.empty()) out += (out.empty() ? "E" : " E") + h.failures.front();
  return out;
}

// An empty result means the line compiled and then made no game call and reported no failure
// within the ticks run.
struct Case {
  const char* line;
  const char* result;
};

// Every row here fails while the script is translated, so each result has the "T<line>:" form. The
// rows with empty results are forms the translator accepts, such as a frame in parentheses or a
// named constant.
TEST(ScriptStatements, TranslationChecks) {
  const Case cases[] = {
      {"SAVE 0", "T3:syntax error?"},
      {"Save", "T0:parameter 1 is needed, but not found"},
      {"Save (10)", ""},
      {"Save E_SHOES", ""},
      {"Save 5 + 5", "T3:parameter 1 must be a frame"},
      {"Save \"a\"", "T3:parameter 1 must be a frame"},
      {"SetVal 0 x 1", "T3:parameter 2 must be a variable"},
      {"SetVal 0 #x N", "T3:parameter 3 must be an expression"},
      {"PlayMusic 0 1w", "T3:parameter 2 must be an expression"},
      {"CreateCreature 0 1 1 N", "T3:parameter 5 is needed, but not found"},
      {"CreateCreature 0 1 1 Q \"x\"", "T3:CreateCreature 의 파라미터는 N,S,E,W 중 하나가 되어야 합니다."},
      {"ImportUser 0 1 1 1", "T3:parameter 4 must be an ID"},
      {"ImportUser 0 1 1 X", "T3:ImportUser 의 파라미터는 N,S,E,W 중 하나가 되어야 합니다."},
      {"Do 0 1 {\n  Save 0\n} else", "T3:parameter 5 is needed, but not found"},
      {"Do 0 1 {\n  Save 0\n} elsa {\n  Save 0\n}", "T5:else가 와야합니다."},
      {"Do 0 1 2", "T3:parameter 3 must be a statement block"},
      {"CHAT 1 0 LOUD \"x\"", "T3:LOUD 는 CHAT command에서 지원되지 않는 type입니다."},
      {"Wait 0 while 1", "T3:'while'는 Wait 의 조건에 쓸 수 없습니다."},
      {"ShowWorldMap 0", "T3:parameter 0 is needed, but not found"},
      {"ShowWorldMap 1w 2", "T3:parameter 1 must be an expression"},
      {"SetCommand 1 0 JUMP", "T3:SetCommand에서 사용할 수 없는 Command입니다."},
      {"SetCommand 1 0 CHANGE_DIR Q", "T3:SetCommand - CHANGE_DIR 의 파라미터는 N,S,E,W 중 하나가 되어야 합니다."},
      {"SetCommand 1 0 SET_ATTRIBUTE 1 N", "T3:parameter 5 must be an expression"},
      {"AskMenu 1 0 \"q\" N", "T3:parameter 4 must be an expression"},
  };
  // Streaming the script line into the assertion makes a failing row name its own case.
  for (const Case& c : cases) EXPECT_EQ(RunLine(c.line), c.result) << c.line;
}

// These statements all compile, and wrong value types are caught only when they run, as "E3:"
// failures. Object handles print in decimal: 268435457 is the player's 0x10000001 and 536870913 is
// the orc's 0x20000001. An unknown object name such as "elf" gives neither a call nor a failure,
// and after RemoveObj a later SetLocation on that object makes no call.
TEST(ScriptStatements, PlainCommands) {
  const Case cases[] = {
      {"TILE_MOVIE_START 3", "TileMovieStart(3)"},
      {"TILE_MOVIE_START \"x\"", "E3: TILE_MOVIE_START뒤에는 맵번호가 와야 합니다."},
      {"Save 0", "Save()"},
      {"GameOver 0", "GameOver()"},
      {"PlayMusic 0 4", "PlayMusic(4)"},
      {"PlayMusic 0 \"x\"", "E3: music index must be INTEGER"},
      {"PlaySoundEffect 0 \"x\"", "E3: SoundEffect index must be INTEGER"},
      {"BlinkButton 0 2", "BlinkButton(2)"},
      {"HighlightGroup 0", "HighlightGroup()"},
      {"ProcessUserInput \"User\" 0 5", "ProcessUserInput(268435457,1)"},
      {"ProcessUserInput 1 0 \"y\"", "E3: ProcessUserInput의 condition은 INTEGER가 되어야 함."},
      {"ProcessMovePosition 2 0 4 5", "ProcessMovePosition(536870913,4,5)"},
      {"ProcessMovePosition 2 0 4 \"5\"", "E3: ProcessMovePosition의 x, y 값이 Integer가 아닙니다."},
      {"ReleaseSpell 1 0 3", "ReleaseSpell(268435457,3)"},
      {"DoAI \"orc\" 0 \"guard\"", "DoAI(536870913,guard)"},
      {"DoAI \"elf\" 0 5", ""},
      {"DoAI 1 0 5", "E3: Pattern name이 STRING이 아닙니다."},
      {"SetGroup 2 0 1", "SetGroup(536870913,268435457)"},
      {"SetGroup 2 0", "SetGroup(536870913,0)"},
      {"SetGroup 2 0 \"elf\"", ""},
      {"AddItem 1 0 \"sword\"", "AddItem(268435457,sword,1)"},
      {"AddItem 1 0 \"arrow\" 20", "AddItem(268435457,arrow,20)"},
      {"AddItem 1 0 \"arrow\" \"20\"", "E3: AddItem의 count값이 Integer가 아닙니다."},
      {"AddSkill 1 0 \"run\"", "AddSkill(268435457,run)"},
      {"AddSpell 1 0 7", "E3: AddSpell의 name이 String이 아닙니다."},
      {"AddEquip 1 0 \"helm\"", "AddEquip(268435457,helm)"},
      {"RemoveEquip 1 0 E_WEAPON", "RemoveEquip(268435457,0)"},
      {"ShowEmoticon 1 0 4", "ShowEmoticon(268435457,4)"},
      {"ShowEmoticon 1 0 \"4\"", "E3: ShowEmoticon의 index가 INTEGER가 아닙니다."},
      {"SetLocation 2 0 8 9", "SetLocation(536870913,8,9)"},
      {"RemoveObj 2 0\nSetLocation 2 0 8 9", "RemoveObj(536870913)"},
      {"ChangeUIState 0 3 1 \"a\"", "ChangeUIState(3,1|\"a\",2)"},
      {"ChangeUIState 0 3", "ChangeUIState(3,,0)"},
      {"ChangeUIState 0 \"3\"", "E3: ChangeUIState의 code 값이 Integer가 아닙니다."},
      {"CancelWaitGroup 0 \"g\"", "E3: GROUP ID는 INTEGER입니다."},
      {"ShowMovie 0 5", "E3: Movie의 이름이 String이 아닙니다."},
  };
  for (const Case& c : cases) EXPECT_EQ(RunLine(c.line), c.result) << c.line;
}

// Some extra arguments are dropped without a failure: CHAT keeps only its first message.
// SECRET_MSG_S asks the game for the user object before it chats. Merchant with no items and
// AskMenu with no answers make no call at all.
TEST(ScriptStatements, ObjectDialogAndPresentation) {
  const Case cases[] = {
      {"CreateCreature 0 1 1 W 5", "E3: CreateCreature의 name은 String이 되어야 합니다."},
      {"CreateCreature 0 1 \"1\" W \"x\"", "E3: CreateCreature의 x, y는 Integer가 되어야 합니다."},
      {"ImportUser 0 3 4 E \"me\"", "ImportUser(3,4,1,me)"},
      {"ImportUser 0 3 4 E 5", "E3: ImportUser의 userName은 String이 되어야 합니다."},
      {"CHAT 1 0 NORMAL_MSG \"hi\" \"ignored\"", "Chat(268435457,0,hi,0)"},
      {"CHAT 1 0 SECRET_MSG_S \"psst\"", "GetUserObjectId() Chat(268435457,1,psst,0)"},
      {"CHAT 1 0 BELOW_MSG 2 \"see\"", "Chat(268435457,6,see,536870913)"},
      {"CHAT 1 0 BELOW_MSG \"elf\" \"see\"", ""},
      {"CHAT 1 0 YELLING_MSG 5", "E3: CHAT message must be STRING"},
      {"CHAT \"elf\" 0 YELLING_MSG 5", ""},
      {"ZidedWindow 1 0 DM_NEXT 3 \"page\"", "ZidedWindow(268435457,2,3,page)"},
      {"ZidedWindow 1 0 1 2 3", "E3: ZidedWindow message must be STRING"},
      {"AskMenu 1 0 \"q\"", ""},
      {"AskMenu 1 0 \"q\" \"a\" 5", "E3: AskMenu의 메세지는 String type 이어야 합니다."},
      {"Merchant 2 0", ""},
      {"Merchant 2 0 \"a\" \"b\"", "Merchant(536870913,2,a|b)"},
      {"Merchant 2 0 \"a\" 1", "E3: Merchant의 아이템은 String type 이어야 합니다."},
      {"ShowWorldMap 0 \"p\" \"q\" 4 5", "ShowWorldMap(p|q,2,4,5)"},
      {"ShowWorldMap 0 4 5", ""},
      {"ShowWorldMap 0 \"p\" \"4\" 5", "E3: ShowWorldMap의 point는 Integer type 이어야 합니다."},
      {"ShowWorldMap 0 3 4 5", "E3: ShowWorldMap의 point는 String type 이어야 합니다."},
      {"ShowMovie 0 \"m\"", "Movie(m)"},
      {"ScreenFadeOut 0", "ScreenFadeOut()"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunLine(c.line), c.result) << c.line;
}

// The type of the value picks the call. An integer effect gives Effect*, while a text effect gives
// ActionEffect*. EFFECT_POS moves the effect value last, so "4 5 6" becomes EffectPos(…,5,6,4).
// SET_ATTRIBUTE applies its pairs in order, so a bad second pair fails after the first pair has
// already been set.
TEST(ScriptStatements, SetCommand) {
  const Case cases[] = {
      {"SetCommand 2 0 NOTHING", ""},
      {"SetCommand \"elf\" 0 ATTACK", ""},
      {"SetCommand 2 0 CHANGE_DIR W", "ChangeDir(536870913,3)"},
      {"SetCommand 2 0 MOVE_FORWARD", "MoveForward(536870913)"},
      {"SetCommand 2 0 ATTACK", "Attack(536870913)"},
      {"SetCommand 2 0 CAST \"fire\"", "Cast(536870913,fire)"},
      {"SetCommand 2 0 CAST 3", "E3: spell name must be STRING"},
      {"SetCommand 2 0 CAST_SELF \"fire\"", "Cast(536870913,fire)"},
      {"SetCommand 2 0 CAST_OTHER \"fire\" 1", "CastOther(536870913,268435457,fire)"},
      {"SetCommand 2 0 CAST_OTHER \"fire\" \"elf\"", ""},
      {"SetCommand 2 0 SKILL \"bash\"", "UseSkill(536870913,bash)"},
      {"SetCommand 2 0 SKILL 1", "E3: skill name must be STRING"},
      {"SetCommand 2 0 SKILL_OTHER 1 1", ""},
      {"SetCommand 2 0 EFFECT_SELF 4", "EffectSelf(536870913,4)"},
      {"SetCommand 2 0 EFFECT_SELF \"glow\"", "ActionEffectSelf(536870913,glow)"},
      {"SetCommand 2 0 EFFECT_OTHER 4 1", "EffectOther(536870913,268435457,4)"},
      {"SetCommand 2 0 EFFECT_OTHER \"glow\" 1", "ActionEffectOther(536870913,268435457,glow)"},
      {"SetCommand 2 0 EFFECT_WORLD 4", "EffectWorld(536870913,4)"},
      {"SetCommand 2 0 EFFECT_WORLD \"rain\"", "ActionEffectWorld(536870913,rain)"},
      {"SetCommand 2 0 EFFECT_POS 4 5 6", "EffectPos(536870913,5,6,4)"},
      {"SetCommand 2 0 EFFECT_POS \"x\" 5 6", "ActionEffectPos(536870913,5,6,x)"},
      {"SetCommand 2 0 EFFECT_POS (1 / 0) \"5\" 6", "E3: effect position must be INTEGER"},
      {"SetCommand 2 0 DISABLE_BASIC_ATTACK", "SetBasicAttack(536870913,0)"},
      {"SetCommand 2 0 ENABLE_BASIC_ATTACK", "SetBasicAttack(536870913,1)"},
      {"SetCommand 2 0 DoAI", "DoAI(536870913,(null))"},
      {"SetCommand 2 0 DoAI \"flee\"", "DoAI(536870913,flee)"},
      {"SetCommand 2 0 DoAI 3", "E3: effect name must be STRING"},
      {"SetCommand 2 0 SET_ATTRIBUTE 1 2 3 \"a\" 5",
       "SetAttribute(536870913,1,2) SetAttribute(536870913,3,\"a\")"},
      {"SetCommand 2 0 SET_ATTRIBUTE 1 2 \"x\" 4", "SetAttribute(536870913,1,2) E3: Invalid specifier of SET_ATTRIBUTE"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunLine(c.line), c.result) << c.line;
}

// The expected ticks encode how frame offsets add up. The first adjustment moves a zero-frame
// statement to tick 11. The 5-frame statement lands at 16 and does not move the base for the next
// one, because after the second adjustment a zero-frame statement runs at 21. The block's inner
// statement lands at 23.
TEST(ScriptStatements, FrameAdjustmentsStayInTheirList) {
  ScriptHarness h;
  h.Run("@ADJUST_FRAME 10\nPlayMusic 0 1\nPlayMusic 5 2\n@ADJUST_FRAME 10\nPlayMusic 0 3\n"
        "Do 0 1 {\n  PlayMusic 1 4\n}\n");
  h.Ticks(25);
  EXPECT_EQ(h.Joined(), "11:PlayMusic(1) 16:PlayMusic(2) 21:PlayMusic(3) 23:PlayMusic(4)");
  // Command lookup is case-sensitive: the exact keyword is found, and a lower-case spelling is
  // not.
  EXPECT_STREQ(ZA_FindCommandSpec("Save")->keyword, "Save");
  EXPECT_EQ(ZA_FindCommandSpec("save"), nullptr);
}

TEST(ScriptStatements, VariableStatements) {
  ScriptHarness h;
  h.manager.GetGlobalScope()->DefineVariable("g", ZA_SCRIPT_VALUE(1));
  // CreateGVal on an existing global overwrites it (g becomes 5). SetVal changes h from text to
  // integer. The global copy reads the local l, yet l itself never reaches the global scope.
  h.Run("CreateGVal 0 #g 5\nCreateGVal 0 #h \"x\"\nSetVal 1 #h 3\nCreateLVal 0 #l 1\nCreateGVal 2 #copy #l\n");
  // Four ticks cover the frame-2 statement.
  h.Ticks(4);
  EXPECT_EQ(h.Global("g"), 5);
  EXPECT_EQ(h.Global("h"), 3);
  EXPECT_EQ(h.Global("copy"), 1);
  ZA_SCRIPT_VALUE v;
  EXPECT_FALSE(h.manager.GetGlobalScope()->FindVariable("l", v));
}

}  // namespace
