// The options menu's dialogs: where each stands, opened from the menu or by
// its key, and the slide beside the menu from the menu's buttons.
#include "panels/SlidingDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/FriendListDialog.h"
#include "panels/GameSettingDialog.h"
#include "panels/MacroDialog.h"
#include "panels/OptionDialogStage.h"
#include "panels/OptionPane.h"
#include "support/GuiSampleData.h"

TEST(SlidingDialogPlace, BesideTheMenuOrCentred) {
  struct Case {
    Rect noname;
    bool fromOptions;
    int32_t screenWidth;
    Rect frame;
  };
  const Case cases[] = {
      {{0, 0, 290, 300}, true, 640, {2, 155, 292, 455}},
      // The right edge lands at 455 plus the layout's left.
      {{5, 10, 105, 110}, true, 640, {7, 365, 107, 465}},
      {{0, 0, 290, 300}, false, 640, {2, 170, 292, 470}},
      // Both halves truncate.
      {{0, 0, 100, 101}, false, 641, {2, 270, 102, 371}},
      {{5, 10, 105, 110}, false, 800, {7, 360, 107, 460}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SlidingDialog::PlaceFrame(c.noname, c.fromOptions, c.screenWidth), c.frame)
        << c.noname.left << " " << c.fromOptions << " " << c.screenWidth;
}

TEST(SlidingDialogPlace, FromTheMenusButtonsEachDialogSlidesInAndOutBesideIt) {
  struct Case {
    const char* what;
    int32_t control;
    int32_t width;
    int32_t height;
  };
  const Case cases[] = {
      {"friends", OptionPane::kFriends, gui_sample::kFriendWidth, gui_sample::kFriendHeight},
      {"macros", OptionPane::kMacro, gui_sample::kMacroWidth, gui_sample::kMacroHeight},
      {"settings", OptionPane::kSetting, gui_sample::kSettingsWidth, gui_sample::kSettingsHeight},
  };
  for (const Case& c : cases) {
    OptionDialogStage s;
    auto* menu = new OptionPane;
    s.Run(2, 100);
    menu->OnControlEvent(c.control, 7);
    const std::vector<SlidingDialog*> dialogs = s.Standing<SlidingDialog>();
    ASSERT_EQ(dialogs.size(), 1u) << c.what;
    SlidingDialog* dialog = dialogs[0];
    LiveRef<InputHandler> live(dialog);
    const Rect full{2, 455 - c.width, 2 + c.height, 455};
    EXPECT_TRUE(dialog->IsFromOptions()) << c.what;
    EXPECT_EQ(dialog->FullFrame(), full) << c.what;
    auto left = [dialog] { return OptionDialogStage::FrameOf(dialog).left; };
    // Whole until the first step, then a third more per 100 ms.
    EXPECT_EQ(left(), full.left) << c.what;
    s.Run(1, 100);
    EXPECT_EQ(left(), 455 - 2 * c.width / 3) << c.what;
    EXPECT_EQ(OptionDialogStage::FrameOf(dialog).right, 455) << c.what;
    s.Run(1, 100);
    EXPECT_EQ(OptionDialogStage::FrameOf(dialog), full) << c.what;
    EXPECT_EQ(dialog->Slide().Step(), 3) << c.what;
    s.Run(2, 100);
    EXPECT_EQ(dialog->Slide().Step(), 3) << c.what;

    // Cancel (OK for the settings) slides it out from two thirds.
    dialog->ActivateCancelControl();
    EXPECT_TRUE(dialog->IsClosing()) << c.what;
    EXPECT_EQ(left(), 455 - 2 * c.width / 3) << c.what;
    s.Run(1, 100);
    EXPECT_EQ(left(), 455 - c.width / 3) << c.what;
    EXPECT_TRUE(dialog->IsInTree()) << c.what;
    s.Run(1, 100);
    EXPECT_EQ(dialog->Slide().Step(), 0) << c.what;
    s.Run(1);
    EXPECT_FALSE(live.Get()) << c.what << ": thrown away at step 0";
    EXPECT_EQ(MacroDialog::GetInstance(), nullptr);
    EXPECT_EQ(GameSettingDialog::GetInstance(), nullptr);
    EXPECT_EQ(FriendListDialog::GetInstance(), nullptr);
  }
}

TEST(SlidingDialogPlace, EachMenuPressBuildsANewDialogAndTheLastIsTheInstance) {
  OptionDialogStage s;
  auto* menu = new OptionPane;
  s.Run(2, 100);
  menu->OnControlEvent(OptionPane::kMacro, 7);
  MacroDialog* first = MacroDialog::GetInstance();
  menu->OnControlEvent(OptionPane::kMacro, 7);
  MacroDialog* second = MacroDialog::GetInstance();
  EXPECT_NE(first, second);
  EXPECT_EQ(s.Standing<MacroDialog>().size(), 2u);
  // The first leaving does not clear the instance of the second.
  first->ActivateCancelControl();
  s.Run(3, 100);
  EXPECT_EQ(MacroDialog::GetInstance(), second);
}
