// The options menu's dialogs: where each stands, opened from the menu or by
// its key, and the slide beside the menu from the menu's buttons.
#include "panels/SlidingDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FontConverter.h"
#include "core/FastFile.h"
#include "display/FontImageLib.h"
#include "display/VideoSystem.h"
#include "panels/FriendListDialog.h"
#include "panels/GameSettingDialog.h"
#include "panels/MacroDialog.h"
#include "panels/OptionDialogStage.h"
#include "panels/OptionPane.h"
#include "platform/Headless.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/ScopedArchive.h"
#include "support/TestOutput.h"

// PlaceFrame cases, with each Rect as {top, left, bottom, right}. The frame's top is always 2 plus
// the noname's top, and its width and height are the noname's. From the options menu the right
// edge is 455 plus the noname's left: {5,10,105,110} gives right 465 and left 365. Otherwise the
// dialog is centred: left = screenWidth/2 - width/2 + noname's left, so 800 wide gives 400 - 50 +
// 10 = 360.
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

// Each of the menu's three dialog buttons, pressed once, must stand up exactly one dialog. That
// dialog slides in against x = 455 and slides out again on its cancel control.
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
    // The menu gets two 100 ms passes before its button is pressed.
    s.Run(2, 100);
    menu->OnControlEvent(c.control, 7);
    // Standing lists the dialogs now in the stage, so a press that built two, or none, fails here.
    const std::vector<SlidingDialog*> dialogs = s.Standing<SlidingDialog>();
    ASSERT_EQ(dialogs.size(), 1u) << c.what;
    SlidingDialog* dialog = dialogs[0];
    LiveRef<InputHandler> live(dialog);
    // The expected whole frame for a menu-opened dialog: top 2, right 455, and the sample
    // picture's width and height.
    const Rect full{2, 455 - c.width, 2 + c.height, 455};
    EXPECT_TRUE(dialog->IsFromOptions()) << c.what;
    EXPECT_EQ(dialog->FullFrame(), full) << c.what;
    auto left = [dialog] { return OptionDialogStage::FrameOf(dialog).left; };
    // A third at once, then a third more per 100 ms: never whole before
    // the last step, so the slide never runs backwards.
    EXPECT_EQ(left(), 455 - c.width / 3) << c.what;
    // Only the left edge moves; the right stays at 455 at every step.
    EXPECT_EQ(OptionDialogStage::FrameOf(dialog).right, 455) << c.what;
    // For a 300-wide dialog the left goes 355 at once, 255 after this pass, and 155 (whole) after
    // the next.
    s.Run(1, 100);
    EXPECT_EQ(left(), 455 - 2 * c.width / 3) << c.what;
    EXPECT_EQ(OptionDialogStage::FrameOf(dialog).right, 455) << c.what;
    s.Run(1, 100);
    EXPECT_EQ(OptionDialogStage::FrameOf(dialog), full) << c.what;
    EXPECT_EQ(dialog->Slide().Step(), 3) << c.what;
    // Two more passes change nothing: step 3 is the end of the slide-in.
    s.Run(2, 100);
    EXPECT_EQ(dialog->Slide().Step(), 3) << c.what;

    // Cancel (OK for the settings) slides it out from two thirds.
    dialog->ActivateCancelControl();
    // The close starts at once, and the first frame is already back at two thirds without waiting
    // for a timer.
    EXPECT_TRUE(dialog->IsClosing()) << c.what;
    EXPECT_EQ(left(), 455 - 2 * c.width / 3) << c.what;
    s.Run(1, 100);
    EXPECT_EQ(left(), 455 - c.width / 3) << c.what;
    // At step 1 the dialog is still in the tree; it leaves only when step 0 comes.
    EXPECT_TRUE(dialog->IsInTree()) << c.what;
    s.Run(1, 100);
    EXPECT_EQ(dialog->Slide().Step(), 0) << c.what;
    // The dialog is thrown away at step 0, and this extra pass is what deletes it.
    s.Run(1);
    EXPECT_FALSE(live.Get()) << c.what << ": thrown away at step 0";
    // Once the dialog is gone none of the three GetInstance calls returns it.
    EXPECT_EQ(MacroDialog::GetInstance(), nullptr);
    EXPECT_EQ(GameSettingDialog::GetInstance(), nullptr);
    EXPECT_EQ(FriendListDialog::GetInstance(), nullptr);
  }
}

// Pressing the same button twice builds two dialogs, and GetInstance follows the newer one.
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
  // Three passes take the first dialog from two thirds to one third, to step 0, and then to its
  // deletion.
  s.Run(3, 100);
  EXPECT_EQ(MacroDialog::GetInstance(), second);
}

// Each dialog's own picture with its texts written into its wells, centred
// on the screen; the frames go to test-output/macro-dialog.bmp,
// settings-dialog.bmp and friend-dialog.bmp.
TEST(SlidingDialogPlace, EachDialogShowsItsPictureAndItsTexts) {
  using namespace gui_sample;
  struct Case {
    const char* what;
    const char* file;
    int32_t width;
    std::vector<Rect> texts;  // in the dialog's coordinates
  };
  // Moves a text rect down by lines rows of kDialogLineStep, keeping its columns.
  auto below = [](const Rect& r, int lines) {
    return Rect{r.top + lines * kDialogLineStep, r.left, r.bottom + lines * kDialogLineStep, r.right};
  };
  const Case cases[] = {
      {"macros", "macro-dialog.bmp", kMacroWidth, {below(kMacroFirstLine, 0), below(kMacroFirstLine, 9)}},
      {"settings",
       "settings-dialog.bmp",
       kSettingsWidth,
       {below(kSettingsFirstText, 6), below(kSettingsFirstText, 8), below(kSettingsFirstText, 9)}},
      {"friends", "friend-dialog.bmp", kFriendWidth, {below(kFriendFirstLeft, 0), below(kFriendFirstRight, 9)}},
  };
  // The sample palette goes in so the written frames have real colours.
  PanelHarness::Options options;
  options.map.harness.mainEntries.push_back({"Qorvin.pal", image_sample::DefaultPalette()});
  std::vector<uint8_t> lft;
  // Builds the sample Latin font bytes into lft; without them the case cannot draw text, so it
  // stops here.
  ASSERT_TRUE(fontconv::BuildSampleFont(fontconv::kLatinFontPath, "", &lft, nullptr));
  for (const Case& c : cases) {
    OptionDialogStage s(options);
    // The font and message table are put in the national archive for this case only. Being
    // declared before the FontImageLib, the archive outlives it.
    qvtest::ScopedArchive fonts(GetNationalArchive(), {{"daz.lft", lft}, {"msg.tbl", OptionDialogStage::Messages()}});
    auto font = std::make_unique<FontImageLib>();
    // The lists are filled before the dialog is built, so the dialog has these texts to draw.
    CopyText(s.lists->macros[1], "Hello there!");
    CopyText(s.lists->macros[0], "Good bye.");
    CopyText(s.lists->friendNames[0], "Ann");
    CopyText(s.lists->friendNames[19], "Zed");
    SlidingDialog* dialog = nullptr;
    // Each dialog is built with false, that is not from the options menu, so PlaceFrame centres it
    // on the 640-wide screen.
    if (std::string(c.what) == "macros")
      dialog = new MacroDialog(false);
    else if (std::string(c.what) == "settings")
      dialog = new GameSettingDialog(false);
    else
      dialog = new FriendListDialog(false);
    // One frame is drawn so the front buffer holds the dialog.
    s.Harness().RunFrame();
    const Rect frame = OptionDialogStage::FrameOf(dialog);
    EXPECT_EQ(frame.left, 320 - c.width / 2) << c.what;
    // The face beside the title and the dark well of each text.
    const uint16_t face = s.Harness().FrontPixel(frame.top + 30, frame.left + 4);
    for (const Rect& place : c.texts) {
      // The well's colour is read just above the text rect at its right column, where no ink
      // falls.
      const uint16_t well = s.Harness().FrontPixel(frame.top + place.top - 1, frame.left + place.right);
      EXPECT_NE(well, face) << c.what;
      int32_t inked = 0;
      // Counts the pixels that differ from the well; more than 15 means text was written there.
      for (int32_t v = place.top; v < place.bottom; ++v)
        for (int32_t h = place.left; h < place.right; ++h)
          inked += s.Harness().FrontPixel(frame.top + v, frame.left + h) != well;
      EXPECT_GT(inked, 15) << c.what << " text at " << place.top;
    }
    const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
    // A pixel format of 2 selects RGB555 for the written picture, any other value RGB565.
    const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
    EXPECT_TRUE(qvtest::WriteTestOutput(c.file, qvfmt::BuildBmp16(640, 480, front, format)));
  }
}
