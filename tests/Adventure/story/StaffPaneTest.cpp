// The staff credits: the scroll and its end, the drawn band, input, and
// what the pane gives back when it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/story/StaffPane.h"
#include "Adventure/story/StoryScreens.h"
#include "StoryTestKit.h"
#include "core/LObject.h"
#include "display/PaletteMan.h"
#include "panes/ScreenPane.h"
#include "platform/Headless.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/StorySampleData.h"

namespace {

// Each line ends in '}' and the text ends in '#', the marks the text reader treats as line and
// text ends, so StaffLines(3) gives "L0}L1}L2}#".
std::string StaffLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "L" + std::to_string(i) + "}";
  return text + "#";
}

// The main archive gets the palette that the palette test switches to, and "advg.dat" gets a
// "staff.epf" picture set of one frame, so opening the credits finds its picture.
PaneHarness::Options StaffOptions() {
  PaneHarness::Options options;
  options.mainEntries = {{"backpal1.pal", story_sample::BackgroundPalette(1)}};
  options.advgEntries = {{"staff.epf", qvfmt::BuildEpf({qvfmt::DiscFrame(100, 480, 40)}, 100, 480)}};
  return options;
}

TEST(StaffCredits, AHundredLinesCloseAfter114RowsOf28Steps) {
  PaneHarness h(StaffOptions());
  story_test::StoryFont font({story_test::TextEntry("staff.tbl", StaffLines(100))});
  // The headless cursor count is taken before opening, so the test can see the credits take one
  // away and then give it back when they close.
  const int cursor = plat::HeadlessSystemCursorCount();
  StaffPane* pane = OpenStaffCredits();
  ASSERT_NE(pane, nullptr);
  LiveRef<StaffPane> live(pane);
  EXPECT_EQ(pane->Lines().size(), 100u);
  EXPECT_NE(pane->Picture().pBaseAddr, nullptr);
  EXPECT_EQ(plat::HeadlessSystemCursorCount(), cursor - 1);
  // Counting the rows: the scroll starts at row -14 and ends at row 99 for 100 lines, so it covers
  // 114 rows. Each row takes 28 passes: after 27 the pixel offset is 27, and the 28th pass wraps
  // it to 0 and moves up a row. That makes 27 + 1 + (114 * 28 - 29) = 114 * 28 - 1 passes while
  // the pane stays open, and one more pass closes it.
  EXPECT_EQ(pane->ScrollLine(), -14);
  h.RunPasses(27, StaffPane::kScrollMs);
  EXPECT_EQ(pane->PixelOffset(), 27);
  h.RunPasses(1, StaffPane::kScrollMs);
  EXPECT_EQ(pane->PixelOffset(), 0);
  EXPECT_EQ(pane->ScrollLine(), -13);
  h.RunPasses(114 * 28 - 29, StaffPane::kScrollMs);
  ASSERT_TRUE(live);
  EXPECT_EQ(pane->ScrollLine(), 99);
  h.RunPasses(1, StaffPane::kScrollMs);
  EXPECT_FALSE(live);
  // Closing gives back the cursor that opening took.
  EXPECT_EQ(plat::HeadlessSystemCursorCount(), cursor);
}

TEST(StaffCredits, TheFirstLineEntersAtTheBottomRow) {
  PaneHarness h(StaffOptions());
  story_test::StoryFont font({story_test::TextEntry("staff.tbl", StaffLines(3))});
  // A palette whose credits colour is not black.
  ScreenPane::GetInstance()->SetPalette("backpal1.pal", 0);
  StaffPane* pane = OpenStaffCredits();
  // This is the palette entry the credits draw with. It must not be 0, or a black background pixel
  // would pass the band check.
  const uint16_t text = PaletteMan::GetInstance()->GetPalette(0)[StaffPane::kTextColour];
  ASSERT_NE(text, 0);
  // This scans rows 100 to 479 and columns 350 to 379 of the pane for any pixel in the text
  // colour.
  auto shownInBand = [pane, text] {
    for (int32_t v = 100; v < 480; ++v)
      for (int32_t x = 350; x < 380; ++x)
        if (PaneHarness::PanePixel(pane, v, x) == text) return true;
    return false;
  };
  // Frames composed at once, without moving the clock.
  h.RunPasses(27, StaffPane::kScrollMs);
  h.Root()->Refresh();
  EXPECT_FALSE(shownInBand());
  h.RunPasses(1, StaffPane::kScrollMs);
  h.Root()->Refresh();
  EXPECT_EQ(pane->ScrollLine(), -13);
  EXPECT_TRUE(shownInBand());
  // This test never scrolls to the end, so the pane is ended here, before the harness goes.
  pane->Finish();
}

TEST(StaffCredits, AClickOrEscapeEndsThemAndTheGamePaletteComesBack) {
  // Each pass of the loop builds its own harness and font, so the click case and the Escape case
  // each start from a fresh set-up.
  for (bool escape : {false, true}) {
    PaneHarness h(StaffOptions());
    story_test::StoryFont font({story_test::TextEntry("staff.tbl", StaffLines(5))});
    // The game palette is copied before the credits palette is set. The check at the end shows
    // that closing puts back these 256 entries.
    const std::vector<uint16_t> game(PaletteMan::GetInstance()->GetPalette(0),
                                     PaletteMan::GetInstance()->GetPalette(0) + 256);
    ScreenPane::GetInstance()->SetPalette("backpal1.pal", 0);
    StaffPane* pane = OpenStaffCredits();
    LiveRef<StaffPane> live(pane);
    // Other keys and the right button are swallowed.
    h.Key(13);
    h.MouseDown(10, 10, false);
    h.MouseUp(10, 10, false);
    // The Enter key and the right-button click get a pass of their own, so the credits are shown
    // still open before the real closing input arrives.
    h.RunPasses(1);
    ASSERT_TRUE(live);
    if (escape) {
      h.Key(StaffPane::kEscapeKey);
    } else {
      h.MouseDown(10, 10);
      h.MouseUp(10, 10);
    }
    h.RunPasses(1);
    EXPECT_FALSE(live) << escape;
    EXPECT_EQ(
        std::vector<uint16_t>(PaletteMan::GetInstance()->GetPalette(0), PaletteMan::GetInstance()->GetPalette(0) + 256),
        game)
        << escape;
  }
}

// With no "staff.tbl" there are no lines, but the rows still run from -14 up to 0: 14 rows of 28
// passes, so pass 14 * 28 closes the pane.
TEST(StaffCredits, AMissingTextClosesAtTheFirstRow) {
  PaneHarness h(StaffOptions());
  story_test::StoryFont font;
  StaffPane* pane = OpenStaffCredits();
  LiveRef<StaffPane> live(pane);
  EXPECT_TRUE(pane->Lines().empty());
  h.RunPasses(14 * 28 - 1, StaffPane::kScrollMs);
  ASSERT_TRUE(live);
  h.RunPasses(1, StaffPane::kScrollMs);
  EXPECT_FALSE(live);
}

}  // namespace
