// The developer console: the tokenizer, the argument stack and text store,
// the eight commands (lines in, calls on the world out, the map view's
// objects checked where they land), the history of command words and the
// console line with its developer key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/InputMan.h"
#include "panels/Command.h"
#include "panels/CommandLineInputPane.h"
#include "panels/CommandWorld.h"
#include "panes/TextEditPane.h"
#include "support/PanelHarness.h"
#include "world/HumanPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

namespace {

// Records each action as a line and passes it on to the map view.
class RecordingCommandWorld : public CommandWorld {
 public:
  // Installing itself means commands run through the stage reach these overrides. Each override
  // notes a line first and then calls the base, so the map view still receives the objects the
  // later checks look for.
  RecordingCommandWorld() { Install(this); }

  // Noted as id, effect, interval. For example, the console line effect 5 2 "$7" arrives here as
  // id 7, effect 5 and interval 2, and is noted as "effect 7 5 2".
  void AddEffect(uint32_t id, uint16_t effect, uint32_t interval) override {
    Note("effect " + std::to_string(id) + " " + std::to_string(effect) + " " + std::to_string(interval));
    CommandWorld::AddEffect(id, effect, interval);
  }
  // In the steps below, put_item 3 arrives with sprite 32771 (0x8000 + 3) and put_monster 2 with
  // sprite 16386 (0x4000 + 2).
  void AddObject(uint32_t id, int32_t x, int32_t y, uint16_t sprite, uint8_t direction) override {
    Note("object " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(sprite) + " " + std::to_string(direction));
    CommandWorld::AddObject(id, x, y, sprite, direction);
  }
  void AddHuman(uint32_t id, int32_t x, int32_t y, const char* name) override {
    Note("human " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y) + " " + name);
    CommandWorld::AddHuman(id, x, y, name);
  }
  // Only words 0, 2 and 5 are noted, as eight hex digits each. The longest such line is about 42
  // characters, which fits the 64-byte buffer.
  void SetAppearance(HumanPane& human, const uint32_t* words) override {
    char text[64];
    std::snprintf(text, sizeof text, "look %u %08X %08X %08X", human.GetId(), words[0], words[2], words[5]);
    Note(text);
    CommandWorld::SetAppearance(human, words);
  }
  void PlayMotion(LivingObjectPane& figure, uint32_t motion, int16_t interval) override {
    Note("motion " + std::to_string(figure.GetId()) + " " + std::to_string(motion) + " " + std::to_string(interval));
    CommandWorld::PlayMotion(figure, motion, interval);
  }
  // The move command on the stage's player shows up here as "walk 7 <direction> 100".
  void WalkStep(LivingObjectPane& figure, int8_t direction, int16_t interval) override {
    Note("walk " + std::to_string(figure.GetId()) + " " + std::to_string(direction) + " " + std::to_string(interval));
    CommandWorld::WalkStep(figure, direction, interval);
  }
  // Only noted, not passed to the base, so running a sound command plays nothing.
  void PlaySound(int16_t n) override { Note("sound " + std::to_string(n)); }

  // Tests clear this list before each line they run, so it holds only that line's calls.
  void Note(const std::string& line) { calls.push_back(line); }
  std::vector<std::string> calls;
};

// Members are built in order: harness, world, dispatcher. The world therefore exists before any
// line is run.
struct ConsoleStage {
  static constexpr uint32_t kPlayerId = 7;
  ConsoleStage() {
    // The console's shared state, such as the history, is reset on entry and again in the
    // destructor, so one test's words never reach the next.
    command_console::ResetForTests();
    h.PlacePlayer(kPlayerId, 10, 10, "Hero");
  }
  ~ConsoleStage() { command_console::ResetForTests(); }
  // The line goes in as a pointer and a length, so the tokenizer is not handed a terminating zero
  // to rely on.
  bool Run(const std::string& line) { return command_console::RunLine(dispatcher, line.data(), line.size()); }
  // The texts of the tokens, quoted ones in double quotes, numbers with "#".
  static std::string Tokens(const std::string& line) {
    std::string out;
    // Tokenize is called on its own here, without a dispatcher, so tokenizer cases need no stage.
    for (const command_console::Token& t : command_console::Tokenize(line.data(), line.size())) {
      if (!out.empty()) out += ' ';
      if (t.quoted)
        out += '"' + t.text + '"';
      else if (command_console::IsNumber(t))
        out += '#' + std::to_string(command_console::NumberValue(t.text));
      else
        out += t.text;
    }
    return out;
  }

  PanelHarness h;
  RecordingCommandWorld world;
  CommandDispatcher dispatcher;
};

// The key goes straight to the pane's OnKeyEvent, bypassing the input manager. The result says
// whether the pane handled it.
bool ConsoleKey(Pane* pane, uint8_t code) {
  Event e;
  e.kind = kKeyDown;
  e.keyCode = code;
  return pane->OnKeyEvent(e);
}

// These are the key codes the console line answers to: Enter, Up and Down.
constexpr uint8_t kConsoleEnter = 13, kConsoleUp = 129, kConsoleDown = 131;

}  // namespace

// Worked cases: "a-b" splits at the dash, a quote left open ends at the line's end, and a number
// too big for 32 bits comes out as 4294967295. With 250 leading blanks, only the first 5 of
// "abcdefgh" fall inside the 255 bytes read.
TEST(CommandTokenizer, CutsWordsNumbersAndQuotedTexts) {
  struct Case {
    std::string line;
    std::string tokens;
  };
  // A 300-byte word comes back as 255 bytes.
  const std::string longWord(300, 'a');
  const Case cases[] = {
      {"say \"hello  world\" 12", "say \"hello  world\" #12"},
      {"007", "#7"},
      {"sound $12", "sound #12"},  // "$" is skipped: an unquoted id is a number
      {"effect 1 2 \"$12\"", "effect #1 #2 \"$12\""},
      {"_a1 a-b", "_a1 a b"},
      {"move 1 \"open end", "move #1 \"open end\""},
      {"x 99999999999 4294967295", "x #4294967295 #4294967295"},
      {"", ""},
      {"  ;; ", ""},
      // At most 255 bytes are read.
      {longWord, std::string(255, 'a')},
      {std::string(250, ' ') + "abcdefgh", "abcde"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleStage::Tokens(c.line), c.tokens) << c.line;
}

// The text store grows in whole steps of kTextStoreStep. A text entry refers to a text by its
// offset in the store.
TEST(CommandDispatcher, StackRefusesEntry1025AndTextsSurviveTheStoreGrowing) {
  CommandDispatcher d;
  EXPECT_NE(d.Executor(), nullptr);
  const std::string first(1500, 'x');
  ASSERT_TRUE(d.PushText(first.c_str()));
  EXPECT_EQ(d.TextStoreCapacity(), CommandDispatcher::kTextStoreStep);
  // The first text sits at offset 0. Building its entry by hand lets the test read it back after
  // the store has grown twice.
  CommandArgument firstEntry{CommandArgument::kText, 0};
  ASSERT_TRUE(d.PushText(std::string(1500, 'y').c_str()));
  ASSERT_TRUE(d.PushText(std::string(3000, 'z').c_str()));
  EXPECT_EQ(d.TextStoreCapacity(), 3 * CommandDispatcher::kTextStoreStep);
  EXPECT_EQ(d.TextOf(firstEntry), first);
  // A text entry must name a text of the store.
  EXPECT_FALSE(d.Push(CommandArgument{CommandArgument::kText, static_cast<uint32_t>(d.TextStoreUsed())}));
  EXPECT_FALSE(d.Push(CommandArgument{7, 0}));
  EXPECT_TRUE(d.Push(firstEntry));

  while (d.Count() < CommandDispatcher::kMaxArguments) ASSERT_TRUE(d.PushInteger(static_cast<uint32_t>(d.Count())));
  EXPECT_FALSE(d.PushInteger(1));
  EXPECT_FALSE(d.PushText("t"));
  EXPECT_FALSE(d.Push(CommandArgument{CommandArgument::kInteger, 1}));
  CommandArgument top;
  ASSERT_TRUE(d.Pop(&top));
  EXPECT_EQ(top.type, CommandArgument::kInteger);
  EXPECT_EQ(top.value, static_cast<uint32_t>(CommandDispatcher::kMaxArguments - 1));

  // An unknown command fails and still empties both the stack and the text store.
  EXPECT_FALSE(d.Execute("no_such_command"));
  EXPECT_EQ(d.Count(), 0);
  EXPECT_EQ(d.TextStoreUsed(), 0u);
  EXPECT_FALSE(d.Pop(&top));

  // A given executor stays the caller's.
  CommandExecutor mine;
  {
    CommandDispatcher withMine(&mine);
    EXPECT_EQ(withMine.Executor(), &mine);
  }
}

// All steps share one stage, so arguments remembered by one line carry into the next. After "sound
// 12", a bare "sound" plays 12 again. "move 5" fails but is remembered, so a bare "move" fails
// too, until "move 1" walks the player.
TEST(CommandDispatcher, CommandsActOnTheWorldAndRememberTheirArguments) {
  ConsoleStage s;
  struct Step {
    std::string line;
    bool result;
    std::vector<std::string> calls;
  };
  const Step steps[] = {
      {"sound 12", true, {"sound 12"}},
      {"sound", true, {"sound 12"}},  // the last value again
      {"move 5 \"\"", false, {}},     // out of range, but remembered
      {"move", false, {}},
      {"move 1", true, {"walk 7 1 100"}},
      {"put_item 20000 1 1 1", false, {}},
      {"put_item 3 10 12 500", true, {"object 500 10 12 32771 0"}},
      {"put_monster 2 11 12 3 501", true, {"object 501 11 12 16386 3"}},
      {"put_monster 16384 11 12 3 502", false, {}},
      {"effect x 1", false, {}},     // a text where a number belongs
      {"effect 5 2 $7", false, {}},  // unquoted, the id is a number, not a target
      {"effect 5 2 \"$7\"", true, {"effect 7 5 2"}},
      {"effect 5 2 \"$501\"", false, {}},  // a monster is no human
      {"motion 1 20 \"$501\"", true, {"motion 501 1 20"}},
      {"motion 1 20 \"$999\"", false, {}},
      {"put_human 800 11 11 Bob", true, {"human 800 11 11 Bob"}},
      {"effect 9 1 Bob", true, {"effect 800 9 1"}},
      {"set_tile 4 q \"\"", false, {}},  // not a part letter
      {"frobnicate 1", false, {}},
  };
  // Each step is checked both for its result and for the exact calls it alone made.
  for (const Step& step : steps) {
    s.world.calls.clear();
    EXPECT_EQ(s.Run(step.line), step.result) << step.line;
    EXPECT_EQ(s.world.calls, step.calls) << step.line;
  }
  // Afterwards, the objects the accepted lines made are in the view, and the refused monster 502
  // is not.
  MapPane* view = s.h.View();
  EXPECT_NE(view->FindObject(500), nullptr);
  EXPECT_NE(dynamic_cast<LivingObjectPane*>(view->FindObject(501)), nullptr);
  EXPECT_EQ(view->FindObject(502), nullptr);
  EXPECT_NE(view->FindHumanByName("Bob"), nullptr);
  // No arguments are left behind once the lines have run.
  EXPECT_EQ(s.dispatcher.Count(), 0);
}

// Each case names the appearance word a letter changes and whether it sets that word's high or low
// 16 bits.
TEST(CommandDispatcher, SetTileSetsTheHalfOfTheWordItsLetterNames) {
  struct Case {
    const char* letter;
    int word;
    bool high;
  };
  const Case cases[] = {{"H", 0, true}, {"s", 6, true},  {"B", 1, true},  {"N", 3, true}, {"L", 2, true},
                        {"U", 4, true}, {"D", 5, false}, {"a", 2, false}, {"W", 5, true}, {"C", 6, false}};
  ConsoleStage s;
  UserPane* player = s.h.Player();
  ASSERT_NE(player, nullptr);
  for (const Case& c : cases) {
    // A snapshot is taken before every line, because earlier letters have already changed other
    // words.
    uint32_t before[HumanPane::kLookWords];
    std::copy(player->GetAppearanceWords(), player->GetAppearanceWords() + HumanPane::kLookWords, before);
    ASSERT_TRUE(s.Run(std::string("set_tile 7 ") + c.letter)) << c.letter;  // no target: the player
    const uint32_t* after = player->GetAppearanceWords();
    for (int w = 0; w < HumanPane::kLookWords; ++w) {
      uint32_t expected = before[w];
      // Worked example: a word of 0x12345678 becomes 0x00075678 when the high half is set and
      // 0x12340007 when the low half is set.
      if (w == c.word) expected = c.high ? (expected & 0xFFFF) | (7u << 16) : (expected & 0xFFFF0000) | 7u;
      EXPECT_EQ(after[w], expected) << c.letter << " word " << w;
    }
  }
}

// The command word is kept even when the line fails or names no command.
TEST(CommandHistory, KeepsCommandWordsSwapsRepeatsAndStopsAt256) {
  ConsoleStage s;
  s.Run("sound 3");
  s.Run("move 1 \"\"");
  s.Run("nothing_here");
  ASSERT_EQ(command_console::HistoryCount(), 3);
  EXPECT_STREQ(command_console::HistoryEntry(0), "sound");
  // A repeated word changes places with the last one; the last one again
  // changes nothing.
  s.Run("sound");
  // Trace: the history is [sound, move, nothing_here]. The first "sound" swaps with the last
  // entry, giving [nothing_here, move, sound]. The second finds "sound" already last and changes
  // nothing.
  s.Run("sound");
  ASSERT_EQ(command_console::HistoryCount(), 3);
  EXPECT_STREQ(command_console::HistoryEntry(0), "nothing_here");
  EXPECT_STREQ(command_console::HistoryEntry(2), "sound");
  // An index past the count reads as an empty string.
  EXPECT_STREQ(command_console::HistoryEntry(3), "");

  // The history is filled up to kHistoryEntries with w3 onward. The extra word is dropped and w255
  // stays last.
  for (int i = 3; i < command_console::kHistoryEntries; ++i)
    command_console::AddToHistory(("w" + std::to_string(i)).c_str());
  ASSERT_EQ(command_console::HistoryCount(), command_console::kHistoryEntries);
  command_console::AddToHistory("one_too_many");
  EXPECT_EQ(command_console::HistoryCount(), command_console::kHistoryEntries);
  EXPECT_STREQ(command_console::HistoryEntry(command_console::kHistoryEntries - 1), "w255");
}

// With history a, b, c: Up goes 2, 1, 0 and wraps to 2, while Down from 2 wraps to 0. Each entry
// is shown followed by a space.
TEST(CommandLineInputPane, UpAndDownWalkTheHistoryAndEnterRunsTheLine) {
  ConsoleStage s;
  command_console::AddToHistory("a");
  command_console::AddToHistory("b");
  command_console::AddToHistory("c");
  ASSERT_TRUE(command_console::OpenLine());
  // The console line is found through the input manager's editor, whose parent is the line pane.
  auto* editor = dynamic_cast<TextEditPane*>(s.h.Panes().Input()->GetTextEditPane());
  ASSERT_NE(editor, nullptr);
  auto* line = dynamic_cast<CommandLineInputPane*>(editor->GetParent());
  ASSERT_NE(line, nullptr);
  struct Step {
    uint8_t key;
    int index;
    const char* text;
  };
  const Step steps[] = {{kConsoleUp, 2, "c "},   {kConsoleUp, 1, "b "},   {kConsoleUp, 0, "a "},
                        {kConsoleUp, 2, "c "},   {kConsoleDown, 0, "a "}, {kConsoleDown, 1, "b "},
                        {kConsoleDown, 2, "c "}, {kConsoleDown, 0, "a "}};
  for (const Step& step : steps) {
    EXPECT_TRUE(ConsoleKey(line, step.key));
    EXPECT_EQ(line->GetHistoryIndex(), step.index);
    EXPECT_EQ(editor->GetString(), step.text);
  }

  // Selecting everything first makes the insert replace the history text.
  editor->SetSelection(0, 32767);
  editor->InsertText("put_item 3 10 12 500");
  // Enter goes through the harness's key path. One run pass then runs the line, records "put_item"
  // and closes the line.
  s.h.Panes().Key(kConsoleEnter);
  s.h.Run(1);
  EXPECT_EQ(s.world.calls, std::vector<std::string>{"object 500 10 12 32771 0"});
  EXPECT_NE(s.h.View()->FindObject(500), nullptr);
  EXPECT_STREQ(command_console::HistoryEntry(command_console::HistoryCount() - 1), "put_item");
  EXPECT_EQ(s.h.Panes().Input()->GetTextEditPane(), nullptr);  // the line closed
}

// A key other than the developer key is not handled and opens nothing.
TEST(CommandLineInputPane, TheDeveloperKeyOpensOneLine) {
  ConsoleStage s;
  Event other;
  other.kind = kKeyDown;
  other.keyCode = 'a';
  EXPECT_FALSE(command_console::HandleDeveloperKey(other));
  EXPECT_EQ(s.h.Panes().Input()->GetTextEditPane(), nullptr);

  Event f11;
  f11.kind = kKeyDown;
  f11.keyCode = command_console::kDeveloperKey;
  EXPECT_TRUE(command_console::HandleDeveloperKey(f11));
  InputMan::Editor* editor = s.h.Panes().Input()->GetTextEditPane();
  ASSERT_NE(editor, nullptr);
  // A second press is handled but opens no second line. The tree dump below shows the pane name
  // exactly once.
  EXPECT_TRUE(command_console::HandleDeveloperKey(f11));
  EXPECT_EQ(s.h.Panes().Input()->GetTextEditPane(), editor);  // still the first line
  const std::string tree = s.h.Panes().DumpTree();
  ASSERT_NE(tree.find("CommandLineInputPane"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("CommandLineInputPane"), tree.rfind("CommandLineInputPane")) << tree;
}
