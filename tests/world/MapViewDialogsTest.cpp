// The map view's companion dialogs: the message window and the group
// invitation alert with its ask list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LObject.h"
#include "panes/BlackHole.h"
#include "panes/TextEditPane.h"
#include "support/MapViewFixture.h"
#include "world/GroupAlertPane.h"
#include "world/GroupAskList.h"
#include "world/MapPane.h"
#include "world/WindowMessageDialogPane.h"

namespace {

// Keeps the window's LObject address and serial, so IsAlive can be asked after the window may have
// been freed, without reading it.
struct MessageWindowLife {
  const LObject* self;
  uint64_t serial;
  bool Alive() const { return LObject::IsAlive(self, serial); }
};

MessageWindowLife MessageWindowWatch(WindowMessageDialogPane* w) {
  // Takes the LObject through the InputHandler base, the pointer the life check is given.
  const LObject* self = static_cast<InputHandler*>(w);
  return {self, self->Serial()};
}

// The text is passed as bytes with an explicit length, not as a terminated string.
WindowMessageDialogPane* OpenMessageWindow(const std::string& text, uint8_t style) {
  return new WindowMessageDialogPane(WindowMessageDialogPane::kMapFrame, reinterpret_cast<const uint8_t*>(text.data()),
                                     static_cast<uint32_t>(text.size()), style);
}

TEST(WindowMessageDialog, LayoutAndEmptyTextInBothStyles) {
  MapViewFixture f;
  for (uint8_t style : {WindowMessageDialogPane::kScrolling, WindowMessageDialogPane::kPlain}) {
    SCOPED_TRACE(static_cast<int>(style));
    // An empty text in either style still gives the 26 by 10 grid and two controls, with control 0
    // as both default and cancel.
    WindowMessageDialogPane* w = OpenMessageWindow("", style);
    EXPECT_EQ(w->Columns(), 26);  // (360 - 40) / 12
    EXPECT_EQ(w->Rows(), 10);     // (180 - 50) / 12
    EXPECT_EQ(w->GetControlCount(), 2);
    EXPECT_EQ(w->GetDefaultControl(), 0);
    EXPECT_EQ(w->GetCancelControl(), 0);
    Rect frame;
    w->GetFrame(&frame);
    EXPECT_EQ(frame, WindowMessageDialogPane::kMapFrame);
    if (style == WindowMessageDialogPane::kScrolling) {
      ASSERT_NE(w->Editor(), nullptr);
      EXPECT_EQ(w->Editor()->GetTextLength(), 0);
      EXPECT_TRUE(w->GetBackgroundName().empty());
    } else {
      EXPECT_EQ(w->Editor(), nullptr);
      EXPECT_EQ(w->GetBackgroundName(), "woodbk.epf");
    }
    f.Harness().RunFrame();
    // Close followed by Purge frees the window before the next style opens one.
    w->Close();
    f.Harness().Bin()->Purge();
  }
}

TEST(WindowMessageDialog, EnterAndEscapeCloseControlOneDoesNot) {
  MapViewFixture f;
  struct Case {
    const char* name;
    int key;  // 0: control 1's event instead
  };
  for (const Case c : {Case{"enter", 13}, Case{"escape", 27}, Case{"control 1", 0}}) {
    SCOPED_TRACE(c.name);
    WindowMessageDialogPane* w = OpenMessageWindow("hello", WindowMessageDialogPane::kPlain);
    const MessageWindowLife life = MessageWindowWatch(w);
    if (c.key)
      f.Harness().Key(static_cast<uint8_t>(c.key));
    else
      w->OnControlEvent(1, 7);
    f.Run(1, 10);
    // Enter and Escape close the window within one run, while control 1's event leaves it open, so
    // only then is it closed here.
    EXPECT_EQ(life.Alive(), c.key == 0);
    if (life.Alive()) {
      w->Close();
      f.Harness().Bin()->Purge();
    }
  }
}

TEST(WindowMessageDialog, KeepsALongTextWhole) {
  MapViewFixture f;
  const std::string text(40000, 'a');
  WindowMessageDialogPane* w = OpenMessageWindow(text, WindowMessageDialogPane::kScrolling);
  // The window keeps all 40000 bytes, while its editor holds a non-empty part no longer than
  // kMaxTextBytes.
  EXPECT_EQ(w->Text().size(), 40000u);
  ASSERT_NE(w->Editor(), nullptr);
  EXPECT_GT(w->Editor()->GetTextLength(), 0);
  EXPECT_LE(w->Editor()->GetTextLength(), TextEditPane::kMaxTextBytes);
  f.Harness().RunFrame();
  w->Close();
}

TEST(GroupAlert, NameIsAskedOnceWhileTheAlertLives) {
  MapViewFixture f;
  GroupAskList* asks = GroupAskList::GetInstance();
  ASSERT_NE(asks, nullptr);
  const std::string kim = "kim";
  // Creating the alert puts its name on the ask list. Control 0 sends the answer, and once the
  // alert is purged the name is gone.
  auto* alert = new GroupAlertPane("join?", reinterpret_cast<const uint8_t*>(kim.data()), 3, f.View());
  EXPECT_TRUE(asks->Contains("kim"));
  f.Link().sent.clear();
  alert->OnControlEvent(0, 7);  // the first button answers
  f.Harness().Bin()->Purge();
  EXPECT_FALSE(asks->Contains("kim"));
  const auto answers = f.Sent(MapPane::kGroupAnswerOpcode);
  ASSERT_EQ(answers.size(), 1u);
  // The same bytes as the view's automatic answer: opcode 0x2E, a 3, the length 3, the name and a
  // 0.
  EXPECT_EQ(answers[0], (std::vector<uint8_t>{0x2E, 3, 3, 'k', 'i', 'm', 0}));

  // The second button only closes; a nameless alert lists nothing.
  alert = new GroupAlertPane("join?", reinterpret_cast<const uint8_t*>(kim.data()), 3, f.View());
  auto* nameless = new GroupAlertPane("join?", nullptr, 0, f.View());
  // Only the named alert is listed. Control 2 closes both without sending anything, and after the
  // purge the list is empty.
  EXPECT_EQ(asks->Count(), 1u);
  alert->OnControlEvent(2, 7);
  nameless->OnControlEvent(2, 7);
  f.Harness().Bin()->Purge();
  EXPECT_EQ(asks->Count(), 0u);
  EXPECT_EQ(f.Sent(MapPane::kGroupAnswerOpcode).size(), 1u);
}

TEST(GroupAlert, NameCopyIsBoundedOnACharacterBoundary) {
  MapViewFixture f;
  std::vector<uint8_t> name(300, 'x');
  // The copy may not end between these two bytes, so it stops at 254 and drops the pair.
  name[254] = 0xB0;  // a two-byte character across the bound
  name[255] = 0xA1;
  auto* alert = new GroupAlertPane("join?", name.data(), static_cast<int32_t>(name.size()), f.View());
  EXPECT_EQ(alert->Name().size(), 254u);
  alert->OnControlEvent(2, 7);
  f.Harness().Bin()->Purge();
}

}  // namespace
