// The friend list dialog: the two columns, the 39-byte limit of a line, OK
// writing the friend file with the blanks in place, Cancel and the input
// block storing nothing, and F10 opening one dialog.
#include "panels/FriendListDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "panels/OptionDialogStage.h"
#include "support/formats/GuiSampleData.h"
#include "world/UserPane.h"

namespace {

// Gives all 20 friend slots the names "f0" to "f19", so each line's expected text follows from its
// index; slot 12, for example, holds "f12".
void FriendStageFill(OptionDialogStage& s) {
  for (int n = 0; n < 20; ++n) CopyText(s.lists->friendNames[n], "f" + std::to_string(n));
}

constexpr uint8_t kFriendKeyF10 = 142;

}  // namespace

// The frame is centred on x = 320 and starts two pixels from the top. Focus starts on the first
// line, and opening the dialog leaves the keyboard out of Latin mode.
TEST(FriendListDialog, ColumnsHoldFriendsZeroToNineAndTenToNineteen) {
  OptionDialogStage s;
  FriendStageFill(s);
  auto* dialog = new FriendListDialog(false);
  const int32_t left = 320 - gui_sample::kFriendWidth / 2;
  EXPECT_EQ(OptionDialogStage::FrameOf(dialog),
            (Rect{2, left, 2 + gui_sample::kFriendHeight, left + gui_sample::kFriendWidth}));
  EXPECT_EQ(dialog->GetFocusControl(), FriendListDialog::kFirstLine);
  EXPECT_FALSE(s.keyboard.IsLatinMode());
  for (int32_t n = 0; n < 20; ++n) {
    EXPECT_EQ(OptionDialogStage::TextOf(dialog->Line(n)), "f" + std::to_string(n)) << n;
    Rect frame;
    dialog->Line(n)->GetFrame(&frame);
    const Rect& top = n < 10 ? gui_sample::kFriendFirstLeft : gui_sample::kFriendFirstRight;
    EXPECT_EQ(frame.left, top.left) << n;
    EXPECT_EQ(frame.top, top.top + (n % 10) * gui_sample::kDialogLineStep) << n;
  }
}

TEST(FriendListDialog, ALineTakesThirtyNineBytes) {
  struct Case {
    const char* what;
    std::string typed;
    std::string kept;
  };
  // In the second case, 38 bytes plus a two-byte character would make 40. The whole character is
  // dropped rather than split, leaving 38 bytes.
  const Case cases[] = {
      {"45 bytes", std::string(45, 'a'), std::string(39, 'a')},
      {"a character over byte 39 stays out whole", std::string(38, 'b') + "\xB0\xA1", std::string(38, 'b')},
  };
  for (const Case& c : cases) {
    OptionDialogStage s;
    auto* dialog = new FriendListDialog(false);
    // Emptied first so the kept byte count depends only on the typed text.
    dialog->Line(0)->ClearText();
    // Typed into the focused first line as the input method hands text on.
    Event text;
    text.kind = kText;
    text.SetText(c.typed.data(), c.typed.size());
    text.length = static_cast<int32_t>(c.typed.size());
    dialog->OnKeyEvent(text);
    EXPECT_EQ(OptionDialogStage::TextOf(dialog->Line(0)), c.kept) << c.what;
    // OK must store exactly what the line kept, so the stored name is checked against the same
    // expected text.
    dialog->ActivateDefaultControl();
    EXPECT_EQ(std::string(s.lists->friendNames[0]), c.kept) << c.what;
  }
}

TEST(FriendListDialog, OkWritesTheListWithBlanksInPlaceAndReadsBackTheSame) {
  OptionDialogStage s;
  FriendStageFill(s);
  auto* dialog = new FriendListDialog(false);
  OptionDialogStage::Type(dialog->Line(1), "");
  OptionDialogStage::Type(dialog->Line(12), "Bo");
  OptionDialogStage::Type(dialog->Line(19), "");
  dialog->ActivateDefaultControl();
  EXPECT_TRUE(s.keyboard.IsLatinMode());
  EXPECT_EQ(s.settingsSaves, 0) << "the friend list does not save the settings";
  // Expected file: 20 lines, each ending in CR LF, with empty lines at 1 and 19 and "Bo" at 12.
  std::string file;
  for (int n = 0; n < 20; ++n)
    file += (n == 1 || n == 19 ? "" : n == 12 ? "Bo" : "f" + std::to_string(n)) + std::string("\r\n");
  EXPECT_EQ(s.AdventureFile("Friendlist.cfg"), file);
  // A UserInfo built afterwards must hold the same 20 names, so what OK wrote reads back
  // unchanged.
  UserInfo again;
  for (int n = 0; n < 20; ++n) EXPECT_EQ(std::string(again.friendNames[n]), s.lists->friendNames[n]) << n;
  // The dialog is gone only after the stage runs a pass, not inside the OK call.
  s.Run(1);
  EXPECT_EQ(FriendListDialog::GetInstance(), nullptr);
}

TEST(FriendListDialog, CancelAndTheInputBlockStoreNothing) {
  for (const bool block : {false, true}) {
    OptionDialogStage s;
    FriendStageFill(s);
    auto* dialog = new FriendListDialog(false);
    OptionDialogStage::Type(dialog->Line(4), "changed");
    if (block)
      s.Block(0);
    else
      dialog->OnControlEvent(FriendListDialog::kCancel, 7);
    s.Run(1);
    EXPECT_EQ(FriendListDialog::GetInstance(), nullptr) << block;
    EXPECT_EQ(std::string(s.lists->friendNames[4]), "f4") << block;
    EXPECT_FALSE(s.AdventureFile("Friendlist.cfg")) << block;
    EXPECT_FALSE(s.keyboard.IsLatinMode()) << block;
  }
}

TEST(FriendListDialog, F10WhileOpenOpensNoSecondDialog) {
  OptionDialogStage s;
  s.panels.PlacePlayer(7, 5, 5, "Hero");
  // The dialog that this key opens on the player pane reports that it was not opened from the
  // options.
  Event f10 = PanelRowsStage::Key(kFriendKeyF10);
  EXPECT_TRUE(s.panels.Player()->OnKeyEvent(f10));
  FriendListDialog* first = FriendListDialog::GetInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->IsFromOptions());
  // The second press is still handled, but it keeps the first dialog, and the stage counts only
  // one standing dialog.
  EXPECT_TRUE(s.panels.Player()->OnKeyEvent(f10));
  EXPECT_EQ(FriendListDialog::GetInstance(), first);
  EXPECT_EQ(s.Standing<FriendListDialog>().size(), 1u);
}
