/*
 * Tests how InputMan turns platform window events into dispatched Events: key scan codes, IME
 * editing and commits, mouse moves and the pointer leaving. A Recorder registered with the
 * EventDispatcher logs each event as a short string. The fixture pins the clock, and its helpers
 * build WindowEvents stamped with that time. Hooks expose the quit, cursor-move, pointer-left and
 * game-screen checks so tests can observe or steer them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/InputMan.h"
#include "core/Language.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Window.h"

namespace {

// Takes every event and keeps a readable trace of it.
struct Recorder : InputHandler {
  // Each line holds the kind number, then ":keyCode" for key-down and IME keys (plus "+alt" when
  // Alt is held), ":v,h" for mouse events with the vertical coordinate first, or the text for text
  // and composition events. Returning true reports the event as taken.
  bool Take(Event& e) {
    std::string line = std::to_string(e.kind);
    if (e.kind == kKeyDown || e.kind == kImeKey) {
      line.append(":").append(std::to_string(e.keyCode));
      if (e.modifiers & kModAlt) line.append("+alt");
    }
    if (e.IsMouse()) line.append(":").append(std::to_string(e.v)).append(",").append(std::to_string(e.h));
    if (e.kind == kText || e.kind == kCompositionString) line.append(":").append(e.text, e.length);
    log.push_back(line);
    return true;
  }
  bool OnMouseEvent(Event& e) override { return Take(e); }
  bool OnKeyEvent(Event& e) override { return Take(e); }
  bool OnImeEvent(Event& e) override { return Take(e); }
  bool HandlePacket(Event&) override { return false; }
  bool IsVisible() const override { return true; }
  int32_t GetInputLevel() const override { return 0; }
  Point GetPositionInParent() const override { return {}; }
  Point GetScreenOrigin() const override { return {}; }
  std::vector<std::string> log;
};

class InputManTest : public testing::Test {
 protected:
  void SetUp() override {
    // The fake clock is fixed at 5000 before any event is built, so every Window() stamp is the
    // same known time.
    plat::UseFakeClock(5000);
    dispatcher.AddHandler(&recorder, nullptr, nullptr);
  }
  // Only kind and time are set here; callers fill the scan code, text or coordinates.
  plat::WindowEvent Window(plat::WindowEventKind kind) {
    plat::WindowEvent e;
    e.kind = kind;
    e.time = plat::TickCount();
    return e;
  }
  void Key(uint16_t scan, bool down = true) {
    plat::WindowEvent e = Window(down ? plat::WindowEventKind::KeyDown : plat::WindowEventKind::KeyUp);
    e.scan = scan;
    input.HandleWindowEvent(e);
  }
  void Edit(const char* text) {
    plat::WindowEvent e = Window(plat::WindowEventKind::TextEditing);
    e.text = text;
    input.HandleWindowEvent(e);
  }
  void Commit(const char* text) {
    plat::WindowEvent e = Window(plat::WindowEventKind::TextInput);
    e.text = text;
    input.HandleWindowEvent(e);
  }

  EventDispatcher dispatcher;
  EventMan events;
  InputMan input;
  Recorder recorder;
};

// This formats the kind exactly as Take does, so expected lines compare byte for byte.
std::string Kind(int8_t k) { return std::to_string(k); }

}  // namespace

TEST_F(InputManTest, HangulCompositionBecomesCompositionThenResultEvents) {
  // "한" composed from its jamo, then committed; texts arrive as CP949.
  Edit("\xA4\xBE");          // ㅎ
  Edit("\xC7\xCF");          // 하
  Edit("\xC7\xD1");          // 한
  EXPECT_TRUE(input.IsComposing());
  Commit("\xC7\xD1");
  EXPECT_FALSE(input.IsComposing());
  // Composition start comes before the first string, and each edit yields one composition string.
  // The commit posts its text before the composition ends.
  std::vector<std::string> want = {
      Kind(kCompositionStart),
      Kind(kCompositionString) + ":\xA4\xBE",
      Kind(kCompositionString) + ":\xC7\xCF",
      Kind(kCompositionString) + ":\xC7\xD1",
      Kind(kText) + ":\xC7\xD1",
      Kind(kCompositionEnd),
  };
  EXPECT_EQ(recorder.log, want);
}

TEST_F(InputManTest, KeysWhileComposingAreRelayedByTheInputMethod) {
  Edit("\xA4\xBE");
  recorder.log.clear();
  // While composing, this key reaches the handler only as an IME key with code 8, not as a
  // key-down.
  Key(0x0E);  // Backspace
  ASSERT_EQ(recorder.log.size(), 1u);
  EXPECT_EQ(recorder.log[0], Kind(kImeKey) + ":8");
  // An empty edit closes the composition with a composition-end event.
  Edit("");  // the composition was erased
  EXPECT_FALSE(input.IsComposing());
  EXPECT_EQ(recorder.log.back(), Kind(kCompositionEnd));
}

TEST_F(InputManTest, EnterGivesExactlyOneKeyDownAndPlainTextGivesCharacters) {
  // Each press yields one key-down with code 13 and the release adds nothing. The committed "ab"
  // arrives as one text event per character.
  Key(0x1C);
  Key(0x1C, false);
  Key(0x9C);  // keypad Enter
  Commit("ab");
  std::vector<std::string> want = {Kind(kKeyDown) + ":13", Kind(kKeyDown) + ":13", Kind(kText) + ":a",
                                   Kind(kText) + ":b"};
  EXPECT_EQ(recorder.log, want);
}

TEST_F(InputManTest, MousePositionsAreClampedToTheScreen) {
  plat::WindowEvent e = Window(plat::WindowEventKind::MouseMove);
  // The position 700,500 is clamped to 639 horizontally and 479 vertically, and it is logged
  // vertical first as 479,639.
  e.x = 700;
  e.y = 500;
  input.HandleWindowEvent(e);
  ASSERT_EQ(recorder.log.size(), 1u);
  EXPECT_EQ(recorder.log[0], Kind(kMouseMove) + ":479,639");
}

TEST_F(InputManTest, APointerOffThePictureTakesTheCursorAndPostsNothing) {
  int moved = 0, left = 0;
  InputMan::Hooks hooks;
  hooks.moveCursor = [&](int32_t, int32_t) { ++moved; };
  hooks.pointerLeft = [&] { ++left; };
  input.SetHooks(hooks);
  // Leaving the window returns false and runs only the pointerLeft hook, with no cursor move and
  // no posted event.
  EXPECT_FALSE(input.HandleWindowEvent(Window(plat::WindowEventKind::MouseLeave)));
  EXPECT_EQ(left, 1);
  EXPECT_EQ(moved, 0);
  EXPECT_TRUE(recorder.log.empty());
}

TEST_F(InputManTest, AltF4EndsTheProgramOutsideTheGameAndIsAltQInIt) {
  bool quit = false, inGame = false;
  InputMan::Hooks hooks;
  hooks.quit = [&] { quit = true; };
  hooks.gameScreenOpen = [&] { return inGame; };
  input.SetHooks(hooks);

  // Alt is never released here, so the second F4 below is also seen with Alt.
  Key(0x38);  // Alt down
  Key(0x3E);  // F4
  EXPECT_TRUE(quit);
  EXPECT_EQ(recorder.log.back(), Kind(kKeyDown) + ":136+alt");  // F4 still posted

  quit = false;
  inGame = true;
  // Once gameScreenOpen reports true, F4 is posted as 'q' (113) with Alt and the quit hook is not
  // run.
  Key(0x3E);
  EXPECT_FALSE(quit);
  EXPECT_EQ(recorder.log.back(), Kind(kKeyDown) + ":113+alt");  // 'q'
}

TEST_F(InputManTest, AttachAndDetachOnlyOnce) {
  EXPECT_FALSE(input.IsAttached());
  // The repeated enable and disable calls check that each change happens once, as seen through
  // both IsAttached and the platform's text-input flag.
  input.PostEnableIme();
  input.PostEnableIme();
  EXPECT_TRUE(input.IsAttached());
  EXPECT_TRUE(plat::IsTextInputActive());
  input.PostDisableIme();
  input.PostDisableIme();
  EXPECT_FALSE(input.IsAttached());
  EXPECT_FALSE(plat::IsTextInputActive());
}
