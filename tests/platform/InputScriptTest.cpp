/*
 * Tests the input-script text format and the player that replays it. Parsing turns each line into
 * one InputStep, and a faulty line rejects the whole script with its line number. Key names must
 * match the window's own scan codes, and scripts can be loaded from a file. The player tests run
 * on the headless back end with a fake clock and the Korean code page. Each Pass turns ready steps
 * into window events, which DrainWindow reads back; waits hold later steps for a number of passes,
 * hooks tell the player whether a pane is on screen and hear each named step, and screenshot steps
 * write the shown frame as a BMP.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Display.h"
#include "platform/File.h"
#include "platform/FrameShot.h"
#include "platform/Headless.h"
#include "platform/InputScript.h"
#include "platform/InputScriptPlayer.h"
#include "platform/Window.h"
#include "support/TempDir.h"

namespace {

using Kind = plat::InputStepKind;
using WKind = plat::WindowEventKind;

// Reinterprets the u8 literal's bytes as a plain std::string without converting them, so the
// script text stays UTF-8.
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// On a parse failure a test failure carrying the parser's message is recorded, and the vector is
// returned as the parser left it.
std::vector<plat::InputStep> ParseOrFail(const std::string& text) {
  std::vector<plat::InputStep> steps;
  std::string error;
  EXPECT_TRUE(plat::ParseInputScript(text, &steps, &error)) << error;
  return steps;
}

// Everything the window gives now, in order.
std::vector<plat::WindowEvent> DrainWindow() {
  // PollWindowEvent returns false once the queue is empty, so each call empties the queue and the
  // next drain sees only newer events.
  std::vector<plat::WindowEvent> out;
  plat::WindowEvent e;
  while (plat::PollWindowEvent(&e)) out.push_back(e);
  return out;
}

struct InputScriptPlay : testing::Test {
  // Each play test starts on the headless window with no scripted events left over. The fake clock
  // reads 500, the time stamped on first-pass events, and the Korean code page turns script text
  // into bytes.
  void SetUp() override {
    plat::SelectBackend(plat::Backend::Headless);
    plat::ClearScriptedEvents();
    plat::UseFakeClock(500);
    plat::SetActiveCodePage(plat::kCodePageKorean);
  }
  void TearDown() override {
    // Leaving the fake clock in place would freeze time for later tests.
    plat::ClearScriptedEvents();
    plat::UseRealClock();
  }
};

}  // namespace

// Each case is a one-line script and the single step it must give, with unused fields zero or
// empty. The cases show that keywords ignore case and that "key X" alone is a press. Outer spaces
// are trimmed while spaces inside text are kept. "wait for" defaults to 2000 passes. A bare "wait
// for no" waits for a pane named "no", and "step step ..." keeps the second word as part of the
// name.
TEST(InputScriptParse, EachKindOfLine) {
  struct Case {
    const char* line;
    Kind kind;
    uint16_t scan;
    int32_t x, y;
    uint64_t passes;
    const char* text;
  };
  const Case cases[] = {
      {"key down Left", Kind::KeyDown, 0xCB, 0, 0, 0, ""},
      {"KEY UP enter", Kind::KeyUp, 0x1C, 0, 0, 0, ""},
      {"key Space", Kind::KeyPress, 0x39, 0, 0, 0, ""},
      {"  key   F5  ", Kind::KeyPress, 0x3F, 0, 0, 0, ""},
      {"text Hello,  world", Kind::Text, 0, 0, 0, 0, "Hello,  world"},
      {"mouse move 0 0", Kind::MouseMove, 0, 0, 0, 0, ""},
      {"mouse click 639 479", Kind::Click, 0, 639, 479, 0, ""},
      {"mouse right-click 10 20", Kind::RightClick, 0, 10, 20, 0, ""},
      {"mouse double-click 320 240", Kind::DoubleClick, 0, 320, 240, 0, ""},
      {"mouse down 1 2", Kind::MouseDown, 0, 1, 2, 0, ""},
      {"mouse up 3 4", Kind::MouseUp, 0, 3, 4, 0, ""},
      {"wait 25", Kind::Wait, 0, 0, 0, 25, ""},
      {"wait for MainMenuPane", Kind::WaitFor, 0, 0, 0, 2000, "MainMenuPane"},
      {"wait for BackPane 300", Kind::WaitFor, 0, 0, 0, 300, "BackPane"},
      {"wait for no AdvStoryPane 9000", Kind::WaitForNo, 0, 0, 0, 9000, "AdvStoryPane"},
      {"wait for no AlertPane", Kind::WaitForNo, 0, 0, 0, 2000, "AlertPane"},
      {"wait for no", Kind::WaitFor, 0, 0, 0, 2000, "no"},
      {"screenshot shots/map.bmp", Kind::Screenshot, 0, 0, 0, 0, "shots/map.bmp"},
      {"step walk one cell", Kind::Step, 0, 0, 0, 0, "walk one cell"},
      {"step step after the blow", Kind::Step, 0, 0, 0, 0, "step after the blow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A comment, a blank line and a CR before the line: it is step 1 of line 3.
    const std::vector<plat::InputStep> steps = ParseOrFail(std::string("# play\r\n\n") + c.line + "\r\n");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, c.kind);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].scan, c.scan);
    EXPECT_EQ(steps[0].x, c.x);
    EXPECT_EQ(steps[0].y, c.y);
    EXPECT_EQ(steps[0].passes, c.passes);
    EXPECT_EQ(steps[0].text, c.text);
  }
}

TEST(InputScriptParse, AFaultyLineRefusesTheScriptWithItsNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"key A\njump 3\n", "line 2: unknown line 'jump 3'"},
      {"key Spacebar", "line 1: no key is named 'Spacebar'"},
      {"key", "line 1: a key step reads"},
      {"key down A B", "line 1: a key step reads"},
      {"text", "line 1: a text step needs the text"},
      {"mouse click 640 10", "line 1: the point 640 10 is not on the 640x480 screen"},
      {"mouse click 10 480", "line 1: the point 10 480 is not on the 640x480 screen"},
      {"mouse click -1 10", "line 1: the point -1 10"},
      {"mouse click 10", "line 1: a mouse step takes X and Y"},
      {"mouse wiggle 1 1", "line 1: the mouse cannot 'wiggle'"},
      {"\n\n\nwait 0", "line 4: a wait reads"},
      {"wait 10000001", "line 1: a wait reads"},
      {"wait soon", "line 1: a wait reads"},
      {"wait for", "line 1: a wait reads"},
      {"wait for BackPane never", "line 1: a wait for a pane reads"},
      {"wait for no AlertPane 5 6", "line 1: a wait for a pane reads"},
      {"screenshot", "line 1: a screenshot step names one file"},
      {"screenshot a b", "line 1: a screenshot step names one file"},
      {"step", "line 1: a step needs a name"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    std::vector<plat::InputStep> steps;
    std::string error;
    EXPECT_FALSE(plat::ParseInputScript(text, &steps, &error));
    // Only the start of each message is fixed, so the wording after it can change without breaking
    // the test.
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    EXPECT_TRUE(steps.empty());
  }
  // The NUL byte inside a line, which a C string above cannot carry.
  std::vector<plat::InputStep> steps;
  std::string error;
  EXPECT_FALSE(plat::ParseInputScript(std::string("key A\nkey\0B\n", 12), &steps, &error));
  EXPECT_EQ(error, "line 2: a NUL byte in the line");

  // A huge line is quoted cut, and never inside a double-byte character,
  // whose trail byte may be a letter.
  const std::string head = "jump " + std::string(140, 'x');
  for (const char* character : {"\x81\x41", "\xEA\xB0"}) {
    EXPECT_FALSE(plat::ParseInputScript(head + character + std::string(900000, 'y'), &steps, &error));
    EXPECT_EQ(error, "line 1: unknown line '" + head + "...");
  }
}

TEST(InputScriptParse, KeyNamesAgreeWithTheWindowsKeys) {
  // The window's own keys (SDL scan codes: letters from 4, digits from 30,
  // F1 from 58) and the script's names must give the same codes.
  for (int i = 0; i < 26; ++i) {
    const std::string upper(1, static_cast<char>('A' + i)), lower(1, static_cast<char>('a' + i));
    EXPECT_EQ(plat::ScanCodeOfKeyName(upper), plat::ScanCodeOfSdl(4 + i)) << upper;
    EXPECT_EQ(plat::ScanCodeOfKeyName(lower), plat::ScanCodeOfSdl(4 + i)) << lower;
  }
  for (int i = 0; i < 10; ++i) {
    // The digits follow the window's order of 1 to 9 and then 0. For example, i = 9 gives (9 + 1)
    // % 10 = 0, so '0' is paired with SDL code 39.
    const std::string digit(1, static_cast<char>('0' + (i + 1) % 10));
    EXPECT_EQ(plat::ScanCodeOfKeyName(digit), plat::ScanCodeOfSdl(30 + i)) << digit;
  }
  for (int i = 0; i < 12; ++i) {
    const std::string f = "F" + std::to_string(i + 1);
    EXPECT_EQ(plat::ScanCodeOfKeyName(f), plat::ScanCodeOfSdl(58 + i)) << f;
  }
  const std::pair<const char*, int> named[] = {
      {"Enter", 40},  {"Escape", 41}, {"Backspace", 42}, {"Tab", 43},       {"Space", 44},    {"Right", 79},
      {"Left", 80},   {"Down", 81},   {"Up", 82},        {"Home", 74},      {"PageDown", 78}, {"Delete", 76},
      {"Shift", 225}, {"Ctrl", 224},  {"Alt", 226},      {"RightAlt", 230}, {"Hangul", 144},  {"Hanja", 145}};
  // Named keys are compared through ScanCodeOfSdl, so the test never hard-codes the script's own
  // code table.
  for (const auto& [name, sdl] : named) EXPECT_EQ(plat::ScanCodeOfKeyName(name), plat::ScanCodeOfSdl(sdl)) << name;
  // A name that is not known gives 0: empty, out-of-range F numbers, trailing junk, two letters or
  // a symbol. A result of 0 therefore means "no such key".
  for (const char* none : {"", "F0", "F13", "F1x", "AA", "Space2", "?"})
    EXPECT_EQ(plat::ScanCodeOfKeyName(none), 0) << none;
}

// A missing file's error contains its path and "cannot be read". A parse error gets "the input
// script <path>, " in front of the parser's "line N: ..." text. A last line without a newline
// still gives its step.
TEST(InputScriptParse, ReadsAFileAndNamesItInErrors) {
  TempDir dir;
  std::vector<plat::InputStep> steps;
  std::string error;
  EXPECT_FALSE(plat::LoadInputScript(dir.File("none.txt"), &steps, &error));
  EXPECT_NE(error.find(dir.File("none.txt") + " cannot be read"), std::string::npos) << error;
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("bad.txt"), std::string("wait 1\nwait 2\nfly\n")));
  EXPECT_FALSE(plat::LoadInputScript(dir.File("bad.txt"), &steps, &error));
  EXPECT_EQ(error, "the input script " + dir.File("bad.txt") + ", line 3: unknown line 'fly'");
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("good.txt"), std::string("wait 1\nkey A")));
  EXPECT_TRUE(plat::LoadInputScript(dir.File("good.txt"), &steps, &error)) << error;
  EXPECT_EQ(steps.size(), 2u);
}

// The double-click becomes a move plus two down/up pairs at 100,50 with button 0. Shift goes down
// only, and A is pressed and released. All of this happens in the first pass, which then stops at
// the wait.
TEST_F(InputScriptPlay, StepsBecomeWindowEventsPassByPass) {
  plat::InputScriptPlayer player(ParseOrFail("mouse double-click 100 50\n"
                                             "key down Shift\n"
                                             "key A\n"
                                             "wait 3\n"
                                             "mouse right-click 5 6\n"
                                             "text ok!\n"),
                                 "");
  using State = plat::InputScriptPlayer::State;
  ASSERT_EQ(player.Pass(), State::Running);
  const std::vector<plat::WindowEvent> first = DrainWindow();
  const std::vector<std::pair<WKind, uint16_t>> expected = {
      {WKind::MouseMove, 0}, {WKind::MouseDown, 0},  {WKind::MouseUp, 0},    {WKind::MouseDown, 0},
      {WKind::MouseUp, 0},   {WKind::KeyDown, 0x2A}, {WKind::KeyDown, 0x1E}, {WKind::KeyUp, 0x1E}};
  ASSERT_EQ(first.size(), expected.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].kind, expected[i].first) << i;
    EXPECT_EQ(first[i].scan, expected[i].second) << i;
    // The clock does not move within a pass, so every event of the first pass carries the fake
    // clock's 500.
    EXPECT_EQ(first[i].time, 500u) << i;
    // The first five events are the double-click, all at its point with the left button.
    if (i < 5) {
      EXPECT_EQ(first[i].x, 100);
      EXPECT_EQ(first[i].y, 50);
      EXPECT_EQ(first[i].button, 0);
    }
  }
  // The wait holds the next steps back for three whole passes.
  for (int pass = 0; pass < 2; ++pass) {
    plat::AdvanceFakeClock(10);
    EXPECT_EQ(player.Pass(), State::Running);
    EXPECT_TRUE(DrainWindow().empty()) << pass;
  }
  // Three advances of 10 bring the clock to 530, the time carried by the right-click's events.
  // This fourth pass plays the rest of the script.
  plat::AdvanceFakeClock(10);
  EXPECT_EQ(player.Pass(), State::Finished);
  const std::vector<plat::WindowEvent> last = DrainWindow();
  // The right-click gives a move, a down and an up with button 1, and the text step gives one
  // TextInput: four events in all. The count of four passes includes the pass that finished.
  ASSERT_EQ(last.size(), 4u);
  EXPECT_EQ(last[1].kind, WKind::MouseDown);
  EXPECT_EQ(last[1].button, 1);
  EXPECT_EQ(last[2].button, 1);
  EXPECT_EQ(last[2].x, 5);
  EXPECT_EQ(last[2].time, 530u);
  EXPECT_EQ(last[3].kind, WKind::TextInput);
  EXPECT_EQ(last[3].text, "ok!");
  EXPECT_EQ(player.Passes(), 4u);
  // Passing again after Finished stays Finished and sends nothing.
  EXPECT_EQ(player.Pass(), State::Finished);
}

TEST_F(InputScriptPlay, HangulIsComposedAndCommittedSyllableBySyllable) {
  // A single Pass plays the whole text step, mixing Hangul syllables with plain characters.
  plat::InputScriptPlayer player(ParseOrFail(Utf8(u8"text 김a한 b\n")), "");
  EXPECT_EQ(player.Pass(), plat::InputScriptPlayer::State::Finished);
  const std::vector<plat::WindowEvent> events = DrainWindow();
  // Narrow literals are the code page's bytes.
  const std::vector<std::pair<WKind, std::string>> expected = {{WKind::TextEditing, "김"}, {WKind::TextInput, "김"},
                                                               {WKind::TextInput, "a"},    {WKind::TextEditing, "한"},
                                                               {WKind::TextInput, "한"},   {WKind::TextInput, " b"}};
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, expected[i].first) << i;
    EXPECT_EQ(events[i].text, expected[i].second) << i;
  }
}

TEST_F(InputScriptPlay, StepsAreAnnouncedAndAPaneThatNeverComesFailsTheStep) {
  std::vector<std::string> reached;
  int asked = 0;
  bool menuShown = false;
  plat::InputScriptPlayer player(ParseOrFail("step start\n"
                                             "wait for MainMenuPane 50\n"
                                             "step create\n"
                                             "key Enter\n"
                                             "wait for CreateUserDialogPane 2\n"
                                             "key Escape\n"),
                                 "");
  // The first hook answers whether a named pane is shown, and counts each question. The second
  // hook records each announced step as name@line.
  player.SetHooks({[&](const std::string& name) {
                     ++asked;
                     return name == "MainMenuPane" && menuShown;
                   },
                   [&](const std::string& name, int line) { reached.push_back(name + "@" + std::to_string(line)); }});
  using State = plat::InputScriptPlayer::State;
  // "wait for MainMenuPane 50" keeps the player running while the menu is absent, so only
  // "start@1" has been announced.
  for (int pass = 0; pass < 5; ++pass) EXPECT_EQ(player.Pass(), State::Running);
  EXPECT_EQ(reached, std::vector<std::string>{"start@1"});
  menuShown = true;
  // Once the hook reports the menu, the wait ends. In the same pass, "create" is announced, Enter
  // goes out, and the dialog wait begins.
  EXPECT_EQ(player.Pass(), State::Running);
  EXPECT_EQ(reached, (std::vector<std::string>{"start@1", "create@3"}));
  ASSERT_EQ(DrainWindow().size(), 2u);  // Enter's down and up
  // The dialog never comes: the two passes allowed, then the failure.
  EXPECT_EQ(player.Pass(), State::Running);
  // With a limit of 2, the player fails on the second pass after that one. The error begins with
  // the current step's name and the wait's line.
  EXPECT_EQ(player.Pass(), State::Failed);
  EXPECT_EQ(player.Error(), "step create, line 5: no CreateUserDialogPane on the screen after 2 passes");
  // A failed player stays failed and sends nothing more.
  EXPECT_EQ(player.Pass(), State::Failed);
  EXPECT_TRUE(DrainWindow().empty());  // Escape never went out
  // The hook was asked six times for the menu, once in each of its six passes, and three times for
  // the dialog.
  EXPECT_EQ(asked, 6 + 3);
  // Without the pane tree's answer every wait for a pane fails.
  plat::InputScriptPlayer blind(ParseOrFail("wait for BackPane 1\n"), "");
  EXPECT_EQ(blind.Pass(), State::Running);
  EXPECT_EQ(blind.Pass(), State::Failed);
}

TEST_F(InputScriptPlay, AWaitForNoPaneEndsWhenThePaneLeavesAndFailsWhileItStays) {
  using State = plat::InputScriptPlayer::State;
  bool storyShown = true;
  plat::InputScriptPlayer player(ParseOrFail("step story\nwait for no AdvStoryPane 3\nkey Enter\n"
                                             "wait for no AlertPane 1\n"),
                                 "");
  // Only AdvStoryPane follows storyShown; every other pane counts as shown, so "wait for no
  // AlertPane" can never end. The step hook is left null.
  player.SetHooks({[&](const std::string& name) { return name == "AdvStoryPane" ? storyShown : true; }, nullptr});
  EXPECT_EQ(player.Pass(), State::Running);
  EXPECT_EQ(player.Pass(), State::Running);
  EXPECT_TRUE(DrainWindow().empty()) << "Enter waits for the story to leave";
  storyShown = false;
  // The pass in which the story has gone ends the wait and sends Enter's down and up.
  EXPECT_EQ(player.Pass(), State::Running);
  EXPECT_EQ(DrainWindow().size(), 2u);
  // The alert never leaves: one pass allowed, then the failure.
  EXPECT_EQ(player.Pass(), State::Failed);
  // A wait for no pane reports "still on the screen" rather than "no ... on the screen".
  EXPECT_EQ(player.Error(), "step story, line 4: AlertPane still on the screen after 1 passes");
}

TEST_F(InputScriptPlay, ScreenshotWritesTheShownFrameAsBmp) {
  TempDir dir;
  ASSERT_TRUE(plat::OpenDisplay(3, 2, nullptr));
  auto frame = plat::CreateDisplaySurface(3, 2);
  ASSERT_TRUE(frame);
  uint16_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(frame->Lock(&px, &pitch));
  // Pixels 0 to 2 form the top row and 3 to 5 the bottom row. Each value is 0xF800 plus its index,
  // so every pixel can be told apart in the file.
  for (int i = 0; i < 6; ++i) px[i] = static_cast<uint16_t>(0xF800 + i);
  frame->Unlock();
  ASSERT_TRUE(plat::PresentFrame(*frame, {}));
  // A relative name like a.bmp is placed under the directory given to the player, and an absolute
  // path is kept as is. Screenshots() lists both full paths in order.
  plat::InputScriptPlayer player(ParseOrFail("screenshot a.bmp\nscreenshot " + dir.File("b.bmp") + "\n"), dir.Path());
  EXPECT_EQ(player.Pass(), plat::InputScriptPlayer::State::Finished) << player.Error();
  EXPECT_EQ(player.Screenshots(), (std::vector<std::string>{dir.File("a.bmp"), dir.File("b.bmp")}));
  std::vector<uint8_t> bmp;
  ASSERT_TRUE(plat::ReadWholeFile(dir.File("a.bmp"), bmp));
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24);
  };
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(bmp[at] | bmp[at + 1] << 8); };
  // Rows of 3 pixels are padded from 6 to 8 bytes; the bottom row comes first.
  ASSERT_EQ(bmp.size(), 66u + 2 * 8);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(u32(2), bmp.size());
  EXPECT_EQ(u32(10), 66u);
  EXPECT_EQ(u32(18), 3u);
  EXPECT_EQ(u32(22), 2u);
  // 16 bits per pixel. Compression 3 is bit fields, which is why the three masks follow the info
  // header.
  EXPECT_EQ(u16(28), 16);
  EXPECT_EQ(u32(30), 3u);
  EXPECT_EQ(u32(54), 0xF800u);  // RGB565 masks
  EXPECT_EQ(u32(58), 0x07E0u);
  EXPECT_EQ(u32(62), 0x001Fu);
  // The bottom row comes first. Offset 66 holds pixel 3 and offset 70 holds pixel 5. Offset 72 is
  // padding, and offset 74 starts the top row with pixel 0.
  EXPECT_EQ(u16(66), 0xF803);
  EXPECT_EQ(u16(66 + 4), 0xF805);
  EXPECT_EQ(u16(66 + 6), 0);
  EXPECT_EQ(u16(66 + 8), 0xF800);
  // No display: the step fails with its line.
  plat::CloseDisplay();
  EXPECT_TRUE(plat::ShownFrameBmp().empty());
  plat::InputScriptPlayer failing(ParseOrFail("wait 1\nscreenshot c.bmp\n"), dir.Path());
  EXPECT_EQ(failing.Pass(), plat::InputScriptPlayer::State::Running);
  EXPECT_EQ(failing.Pass(), plat::InputScriptPlayer::State::Failed);
  EXPECT_EQ(failing.Error(), "line 2: the screenshot " + dir.File("c.bmp") + " cannot be written");
}
