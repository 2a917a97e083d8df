// The alert: layout from the text, placement on its owner, the closing
// table for one and two buttons, and the server's input lock; the notice
// alert's guard time and the keys that close it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/StringPool.h"
#include "packet/PacketFactory.h"
#include "panes/AlertNoticePane.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/MainScreenLayout.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "platform/Clock.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/PacketWriter.h"
#include "support/PaneHarness.h"

namespace {

// Buttons come from the sample GUI data; the stage writes these sizes into the main layout so the
// alert's constructor and Measure agree.
constexpr int32_t kAlertBtnW = gui_sample::kButtonWidth;
constexpr int32_t kAlertBtnH = gui_sample::kButtonHeight;

// width and height are the whole alert; textHeight is the static text's height below its 12-pixel
// top margin.
struct AlertLayoutCase {
  const char* name;
  std::string text;
  int32_t lineChars;
  int32_t width, height, textHeight;
};

// The rules read from the table: the width is 24 + 6 per character per line (40 gives 264, 80
// gives 504), or the button width + 24 with none; each line is 12 pixels; the height is textHeight
// + 30 + button height. Forty bytes fit one line, 41 wrap to two, and a trailing line end adds an
// empty line.
TEST(AlertPaneLayout, SizesFollowTheText) {
  // Equal to 12 * 137 + 30 + button height: all 137 lines are counted, none cut.
  const int32_t rows136 = kAlertBtnH + 12 * 136 + 42;
  std::string manyLines;
  for (int i = 0; i < 137; ++i) manyLines += "x\n";
  manyLines.pop_back();  // 137 lines of one byte: 5,480 characters
  const AlertLayoutCase cases[] = {
      {"five bytes", "Hello", 40, 264, kAlertBtnH + 42, 12},
      {"three lines", "ab\ncd\nef", 40, 264, kAlertBtnH + 66, 36},
      {"41 bytes", std::string(41, 'a'), 40, 264, kAlertBtnH + 54, 24},
      {"40 bytes", std::string(40, 'a'), 40, 264, kAlertBtnH + 42, 12},
      {"trailing line end", "abc\n", 40, 264, kAlertBtnH + 54, 24},
      {"empty", "", 40, 264, kAlertBtnH + 42, 12},
      {"80 per line", "Hello", 80, 504, kAlertBtnH + 42, 12},
      {"past the 16-bit pixel range", manyLines, 40, 264, rows136, rows136 - 30 - kAlertBtnH},
      {"no characters per line", "ab", 0, kAlertBtnW + 24, kAlertBtnH + 54, 24},
  };
  for (const AlertLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const AlertPane::Layout l = AlertPane::Measure(c.text.c_str(), c.lineChars, false, kAlertBtnW, kAlertBtnH);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    // Rect order is top, left, bottom, right: the text starts at (12, 12) and ends 12 pixels short
    // of the right edge.
    EXPECT_EQ(l.text, (Rect{12, 12, 12 + c.textHeight, c.width - 12}));
    // The only button sits in the bottom-right corner inside the 12-pixel margin.
    EXPECT_EQ(l.firstButton,
              (Rect{c.height - 12 - kAlertBtnH, c.width - 12 - kAlertBtnW, c.height - 12, c.width - 12}));
  }
  // Two buttons: the second takes the corner, the first 10 pixels left of it.
  const AlertPane::Layout two = AlertPane::Measure("Hello", 40, true, kAlertBtnW, kAlertBtnH);
  // "Hello" gives 264 x 62; with a 20 x 60 button the second spans 264 - 12 - 60 = 192 to 252, and
  // the first ends 10 pixels earlier at 182 and starts at 122.
  EXPECT_EQ(two.secondButton, (Rect{30, 192, 50, 252}));
  EXPECT_EQ(two.firstButton, (Rect{30, 122, 50, 182}));
  // A caller's text is only read: const storage works.
  static const char kConst[] = "line\nline";
  // Two lines: 24 pixels of text, so the height is the button height + 54.
  EXPECT_EQ(AlertPane::Measure(kConst, 40, false, kAlertBtnW, kAlertBtnH).height, kAlertBtnH + 54);
}

// An alert that writes its hooks into a log that outlives it.
class AlertProbe : public AlertPane {
 public:
  // 15 is the first button's standard number; b2 of -1 makes a one-button alert, and the null area
  // places the alert on its owner.
  AlertProbe(const char* text, Pane* owner, int32_t b2, std::vector<std::string>* log)
      : AlertPane(text, owner, 15, b2, static_cast<const Rect*>(nullptr)), log_(log) {}
  void OnFirstButton() override { log_->push_back("first"); }
  void OnSecondButton() override { log_->push_back("second"); }

 private:
  std::vector<std::string>* log_;
};

// Sets the layout's button size, a packet factory and a buffer pool so Packet can post server
// packets, and puts the owner at {100, 100, 200, 300}.
class AlertPaneStage {
 public:
  AlertPaneStage() {
    MainLayout().standardButtonWidth = kAlertBtnW;
    MainLayout().standardButtonHeight = kAlertBtnH;
    h.Dispatcher()->SetPacketFactory(std::make_unique<server_pck_factory>());
    h.Events()->SetPacketBufferPool(&pool);
    owner = new RecordingPane("owner");
    h.Add(owner, Rect{100, 100, 200, 300});
  }
  // Undoes the pool and the layout so that each case of a loop starts from the same state.
  ~AlertPaneStage() {
    h.Events()->SetPacketBufferPool(nullptr);
    ResetMainScreenLayout();
  }
  // Clicks the centre of a rectangle of the alert.
  void Click(AlertPane* a, const Rect& r) {
    Rect f;
    a->GetFrame(&f);
    // The alert's frame origin plus the centre of r, which is given in alert coordinates; v is
    // vertical and hh horizontal.
    const int32_t v = f.top + (r.top + r.bottom) / 2, hh = f.left + (r.left + r.right) / 2;
    h.MouseMove(v, hh);
    h.MouseDown(v, hh);
    h.MouseUp(v, hh);
  }
  void Packet(const std::vector<uint8_t>& bytes) {
    h.Events()->PostReceivedPacket(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  PaneHarness h;
  StringPool pool;
  RecordingPane* owner = nullptr;
};

TEST(AlertPane, PlacedOnItsOwnerAboveEveryModalLevel) {
  AlertPaneStage s;
  std::vector<std::string> log;
  auto* a = new AlertProbe("Hello", s.owner, -1, &log);
  Rect f;
  a->GetFrame(&f);
  // Owner {100, 100, 200, 300}: centre (150, 200); the alert is 264 x 62.
  EXPECT_EQ(f, (Rect{119, 68, 181, 332}));
  EXPECT_EQ(a->GetParent(), s.h.Root());
  // 0xFFFF is the input level the fixture checks as above every modal dialog.
  EXPECT_EQ(a->GetInputLevel(), 0xFFFF);
  EXPECT_TRUE(a->IsRegisteredForInput());
  // Control 0 is the button and control 1 the text; with one button, both default and cancel are
  // the button.
  EXPECT_EQ(a->GetControlCount(), 2);
  EXPECT_EQ(a->GetDefaultControl(), 0);
  EXPECT_EQ(a->GetCancelControl(), 0);
  EXPECT_EQ(static_cast<ImageButtonControlPane*>(a->GetControl(0))->StandardNumber(), 15);
  EXPECT_EQ(a->Owner(), s.owner);
  auto* text = dynamic_cast<StaticTextControlPane*>(a->GetControl(1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->TypeCode(), 4);
  EXPECT_EQ(text->Text(), "Hello");
  Rect t;
  text->GetFrame(&t);
  EXPECT_EQ(t, (Rect{12, 12, 24, 252}));

  // A given area wins over the owner's frame.
  const Rect area{0, 0, 480, 640};
  auto* centred = new AlertPane("", s.owner, 15, 21, &area);
  centred->GetFrame(&f);
  // The area's centre (240, 320) minus half of 62 x 264.
  EXPECT_EQ(f, (Rect{240 - 31, 320 - 132, 240 + 31, 320 + 132}));
  // A second button becomes control 2 and takes the cancel role.
  EXPECT_EQ(centred->GetCancelControl(), 2);
  EXPECT_EQ(static_cast<ImageButtonControlPane*>(centred->GetControl(2))->StandardNumber(), 21);
  s.h.RunFrame();
}

// The inputs are applied to an alert that has been shown for one frame.
enum class AlertInput {
  ClickFirst,
  ClickSecond,
  ClickText,
  Enter,
  EnterOnSecond,
  Space,
  Escape,
  RightPress,
  // A 0x51 packet with 0, 0 locks input and one with 1 releases it; the lock closes even a
  // one-button alert through the second hook.
  Lock,
  Release
};

struct AlertCloseCase {
  const char* name;
  bool two;
  AlertInput input;
  std::vector<std::string> hooks;  // empty: the alert stays
};

// With one button, every dismissing input runs the first hook. With two, Escape and a right press
// run the second hook, while Enter and Space run whichever button has focus, which starts on the
// first.
TEST(AlertPane, ClosingTable) {
  const std::vector<std::string> first{"first"}, second{"second"}, none;
  const AlertCloseCase cases[] = {
      {"one: click", false, AlertInput::ClickFirst, first},
      {"one: Enter", false, AlertInput::Enter, first},
      {"one: Space", false, AlertInput::Space, first},
      {"one: Escape", false, AlertInput::Escape, first},
      {"one: right press", false, AlertInput::RightPress, first},
      {"one: input locked", false, AlertInput::Lock, second},
      {"one: input released", false, AlertInput::Release, none},
      {"one: click on the text", false, AlertInput::ClickText, none},
      {"two: click first", true, AlertInput::ClickFirst, first},
      {"two: click second", true, AlertInput::ClickSecond, second},
      {"two: Enter", true, AlertInput::Enter, first},
      {"two: Enter on the focused second", true, AlertInput::EnterOnSecond, second},
      {"two: Space", true, AlertInput::Space, first},
      {"two: Escape", true, AlertInput::Escape, second},
      {"two: right press", true, AlertInput::RightPress, second},
      {"two: input locked", true, AlertInput::Lock, second},
  };
  for (const AlertCloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    AlertPaneStage s;
    std::vector<std::string> log;
    // 21 is the second button's standard number, or -1 for a single button.
    auto* a = new AlertProbe("Are you sure?", s.owner, c.two ? 21 : -1, &log);
    s.h.RunFrame();
    // The same text is measured again to find the button and text rectangles for the clicks.
    const AlertPane::Layout l = AlertPane::Measure("Are you sure?", 40, c.two, kAlertBtnW, kAlertBtnH);
    switch (c.input) {
      case AlertInput::ClickFirst:
        s.Click(a, l.firstButton);
        break;
      case AlertInput::ClickSecond:
        s.Click(a, l.secondButton);
        break;
      case AlertInput::ClickText:
        s.Click(a, l.text);
        break;
      case AlertInput::Enter:
        s.h.Key(0x0D);
        break;
      case AlertInput::EnterOnSecond:
        // Two tabs move the focus to control 2, the second button.
        s.h.Key(0x09);
        s.h.Key(0x09);
        EXPECT_EQ(a->GetFocusControl(), 2);
        s.h.Key(0x0D);
        break;
      case AlertInput::Space:
        s.h.Key(0x20);
        break;
      case AlertInput::Escape:
        s.h.Key(0x1B);
        break;
      case AlertInput::RightPress: {
        Rect f;
        a->GetFrame(&f);
        s.h.MouseMove(f.top + 5, f.left + 5);
        // The false flag makes these right-button events, pressed in the alert's corner away from
        // any button.
        s.h.MouseDown(f.top + 5, f.left + 5, false);
        s.h.MouseUp(f.top + 5, f.left + 5, false);
        break;
      }
      case AlertInput::Lock:
        s.Packet(PacketWriter(0x51).U8(0).U8(0));
        break;
      case AlertInput::Release:
        s.Packet(PacketWriter(0x51).U8(1));
        break;
    }
    EXPECT_EQ(log, c.hooks);
    // An alert counts as closed exactly when one hook ran.
    const bool closed = !c.hooks.empty();
    EXPECT_EQ(a->IsClosed(), closed);
    EXPECT_EQ(a->IsInTree(), !closed);
    EXPECT_EQ(a->IsRegisteredForInput(), !closed);
    // A second activation in the same pass runs no hook again.
    if (closed) {
      // Code 7 on control 0 stands for a further button report after the close; the log must stay
      // at one entry.
      a->OnControlEvent(0, 7);
      EXPECT_EQ(log.size(), 1u);
    }
    // A closed alert waits in the bin; two passes let it be deleted.
    s.h.RunPasses(2);  // the bin deletes a closed alert (ASan watches)
  }
}

TEST(AlertPane, TopLevelOwnerPutsTheAlertUnderTheRoot) {
  AlertPaneStage s;
  // The integer overload; a root owner centres the alert on the root's 480 x 640 frame, just like
  // the explicit area above.
  auto* a = new AlertPane("Hello", s.h.Root(), 15, -1, 40);
  EXPECT_EQ(a->GetParent(), s.h.Root());
  Rect f;
  a->GetFrame(&f);
  EXPECT_EQ(f, (Rect{240 - 31, 320 - 132, 240 + 31, 320 + 132}));
  // With no owner the alert still goes under the root, and Owner reports null.
  auto* orphan = new AlertPane("Hello", nullptr, 15, -1, 40);
  EXPECT_EQ(orphan->GetParent(), s.h.Root());
  EXPECT_EQ(orphan->Owner(), nullptr);
}

}  // namespace

// ClickAcrossTheGuard presses inside the guard time and releases after it.
enum class NoticeInput { Enter, Escape, Space, Click, RightPress, ClickAcrossTheGuard };

struct NoticeCloseCase {
  const char* name;
  uint32_t waitMs;  // after the alert opened, before the input
  NoticeInput input;
  bool closes;
};

// The notice opens while the player fights: nothing closes it within the
// guard time, and Space, the attack key, never does.
TEST(AlertNoticePane, KeysOfTheGameDoNotCloseItUnread) {
  // The guard time in milliseconds from the opening.
  constexpr uint32_t kGuard = AlertNoticePane::kGuardMs;
  const NoticeCloseCase cases[] = {
      {"Enter at once", 0, NoticeInput::Enter, false},
      {"Escape at once", 0, NoticeInput::Escape, false},
      {"Space at once", 0, NoticeInput::Space, false},
      {"click at once", 0, NoticeInput::Click, false},
      {"right press at once", 0, NoticeInput::RightPress, false},
      {"Enter just inside the guard", kGuard - 1, NoticeInput::Enter, false},
      {"a click pressed inside the guard, released after", kGuard - 1, NoticeInput::ClickAcrossTheGuard, false},
      {"Space after the guard", kGuard * 5, NoticeInput::Space, false},
      {"Enter after the guard", kGuard, NoticeInput::Enter, true},
      {"Escape after the guard", kGuard, NoticeInput::Escape, true},
      {"click after the guard", kGuard, NoticeInput::Click, true},
      {"right press after the guard", kGuard, NoticeInput::RightPress, true},
  };
  for (const NoticeCloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    AlertPaneStage s;
    // Construction and the first frame may advance the fake clock, so shown is subtracted and each
    // input lands waitMs after the opening.
    const uint32_t opened = plat::TickCount();
    auto* a = new AlertNoticePane("The game could not be saved; the old save stays.", s.owner, 15);
    s.h.RunFrame();
    const uint32_t shown = plat::TickCount() - opened;
    // Without this, the "just inside the guard" cases could already fall past it.
    ASSERT_LT(shown, kGuard - 1);
    if (c.waitMs > shown) plat::AdvanceFakeClock(c.waitMs - shown);
    Rect f;
    a->GetFrame(&f);
    // Measured from the notice's own text so that the press and release hit its button.
    const AlertPane::Layout l = AlertPane::Measure(a->Text().c_str(), 40, false, kAlertBtnW, kAlertBtnH);
    const int32_t v = f.top + (l.firstButton.top + l.firstButton.bottom) / 2;
    const int32_t hh = f.left + (l.firstButton.left + l.firstButton.right) / 2;
    switch (c.input) {
      case NoticeInput::Enter:
        s.h.Key(0x0D);
        break;
      case NoticeInput::Escape:
        s.h.Key(0x1B);
        break;
      case NoticeInput::Space:
        s.h.Key(0x20);
        break;
      case NoticeInput::Click:
        s.Click(a, l.firstButton);
        break;
      case NoticeInput::RightPress:
        s.h.MouseMove(f.top + 5, f.left + 5);
        s.h.MouseDown(f.top + 5, f.left + 5, false);
        s.h.MouseUp(f.top + 5, f.left + 5, false);
        break;
      case NoticeInput::ClickAcrossTheGuard:
        s.h.MouseMove(v, hh);
        s.h.MouseDown(v, hh);
        // The release comes 2 ms later, at kGuard + 1, yet the table expects no close: a press
        // made inside the guard does not count.
        plat::AdvanceFakeClock(2);
        s.h.MouseUp(v, hh);
        break;
    }
    EXPECT_EQ(a->IsClosed(), c.closes);
    EXPECT_EQ(a->IsRegisteredForInput(), !c.closes);
    // Even the cases that never close, Space among them, are still closed by Enter once the guard
    // time has passed.
    if (!c.closes) {
      // Still answered the ordinary way once the player has seen it.
      plat::AdvanceFakeClock(kGuard);
      s.h.Key(0x0D);
      EXPECT_TRUE(a->IsClosed());
    }
    s.h.RunPasses(2);
  }
}
