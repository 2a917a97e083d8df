// The stand-alone deeds window: its place on the screen and the name's,
// the deeds it reads, and the three ways it hides.
#include "dialogs/info/QorvinDialogPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InfoWindowStage.h"
#include "dialogs/info/QorvinListPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "support/formats/InfoDeedsSampleData.h"

namespace {

namespace deeds = info_deeds_sample;

// Owns every window a test opens and destroys each through BlackHole in its destructor body, which
// runs before any member is destroyed, so the windows go while the stage `s` they were built under
// still exists.
struct OlderDeedsStage {
  ~OlderDeedsStage() {
    for (QorvinDialogPane* w : windows) BlackHole::DestroyPaneNow(w);
  }
  // The constructor alone is expected to place the window: the next test finds it in the tree and
  // registered for input right after this call, with no Add from the harness.
  QorvinDialogPane* Open(const char* name) {
    windows.push_back(new QorvinDialogPane(name));
    return windows.back();
  }
  InfoWindowStage s;
  std::vector<QorvinDialogPane*> windows;
};

TEST(OlderDeedsWindow, StandsCentredUnderTheRootWithTheNameCentredOverTheList) {
  OlderDeedsStage d;
  QorvinDialogPane* w = d.Open("Aldric");
  ASSERT_TRUE(w->IsInTree());
  EXPECT_TRUE(w->IsRegisteredForInput());
  Rect frame;
  w->GetFrame(&frame);
  // The sheet moved 5 down and centred on x = 320.
  const int32_t left = 320 - deeds::kOlderSheet.Width() / 2;
  EXPECT_EQ(frame.top, deeds::kOlderSheet.top + 5);
  EXPECT_EQ(frame.left, left);
  EXPECT_EQ(frame.Width(), deeds::kOlderSheet.Width());
  EXPECT_EQ(frame.Height(), deeds::kOlderSheet.Height());

  auto* name = dynamic_cast<StaticTextControlPane*>(w->GetControl(QorvinDialogPane::kNameControl));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Text(), "Aldric");
  Rect nameFrame;
  name->GetFrame(&nameFrame);
  // Six bytes at four pixels each to the left of the title's middle.
  EXPECT_EQ(nameFrame.left, (deeds::kOlderTitle.left + deeds::kOlderTitle.right) / 2 - 24);
  // The right edge stays at the title's right whatever the name's length, so a longer name only
  // widens the rectangle leftward.
  EXPECT_EQ(nameFrame.right, deeds::kOlderTitle.right);
  EXPECT_NE(dynamic_cast<ImageButtonControlPane*>(w->GetControl(QorvinDialogPane::kCloseControl)), nullptr);
  EXPECT_EQ(w->GetCancelControl(), QorvinDialogPane::kCloseControl);
}

TEST(OlderDeedsWindow, ReadsTheDeedsListAsThePageDoes) {
  OlderDeedsStage d;
  QorvinDialogPane* w = d.Open("Aldric");
  std::vector<uint8_t> packet = deeds::DeedsList();
  const size_t listBytes = packet.size();
  packet.push_back(0x42);  // what the caller reads on after the list
  ASSERT_EQ(w->ReadDeeds(packet.data(), packet.size()), listBytes);
  EXPECT_EQ(w->DeedCount(), 3);
  EXPECT_EQ(w->DeedList()->GetItemCount(), 3);
  EXPECT_TRUE(w->DeedList()->HasKey("first-step"));
  EXPECT_EQ(w->DeedList()->Entries()[0].line.back(), '\r');
  // A list whose count lies changes nothing.
  const uint8_t lie[] = {4, 0, 0, 1, 'x', 1, 'y'};
  EXPECT_EQ(w->ReadDeeds(lie, sizeof lie), 0u);
  EXPECT_EQ(w->DeedCount(), 3);
}

// The actions are captureless lambdas, which convert to plain function pointers; each case opens a
// fresh window because a hidden one stays in the tree and would not show what the next action
// does.
TEST(OlderDeedsWindow, CloseEscapeAndARightPressHideIt) {
  OlderDeedsStage d;
  struct Case {
    const char* what;
    void (*act)(QorvinDialogPane*);
  };
  const Case cases[] = {
      {"Close", [](QorvinDialogPane* w) { w->OnControlEvent(QorvinDialogPane::kCloseControl, 0); }},
      {"Escape",
       [](QorvinDialogPane* w) {
         Event key = InfoWindowStage::InfoKey(DialogPane::kKeyEscape);
         w->OnKeyEvent(key);
       }},
      {"a right press",
       [](QorvinDialogPane* w) {
         Rect f;
         w->GetFrame(&f);
         Event press;
         press.kind = kRightDown;
         // The press lands 100 pixels inside the frame, so it falls on the window itself.
         press.v = f.top + 100;
         press.h = f.left + 100;
         w->OnMouseEvent(press);
       }},
  };
  for (const Case& c : cases) {
    QorvinDialogPane* w = d.Open("Aldric");
    ASSERT_TRUE(w->IsShown()) << c.what;
    c.act(w);
    EXPECT_FALSE(w->IsShown()) << c.what;
    EXPECT_TRUE(w->IsInTree()) << c.what << ": hidden, not gone";
  }
  // Other controls and a left press leave it shown.
  QorvinDialogPane* w = d.Open("Aldric");
  w->OnControlEvent(QorvinDialogPane::kListControl, 0);
  Event press;
  press.kind = kLeftDown;
  w->OnMouseEvent(press);
  EXPECT_TRUE(w->IsShown());
}

// NameRect puts left at the title's middle minus four pixels per byte: the middle here is (20 +
// 320) / 2 = 170, so 10 bytes give 170 - 40 = 130 and 100 bytes give 170 - 400 = -230.
TEST(OlderDeedsWindow, NameRectCentresAtFourPixelsAByte) {
  const Rect title{10, 20, 30, 320};
  EXPECT_EQ(QorvinDialogPane::NameRect(title, 0).left, 170);
  EXPECT_EQ(QorvinDialogPane::NameRect(title, 10).left, 130);
  EXPECT_EQ(QorvinDialogPane::NameRect(title, 100).left, -230) << "a long name starts left of the title";
  EXPECT_EQ(QorvinDialogPane::NameRect(title, 10).right, 320);
}

}  // namespace
