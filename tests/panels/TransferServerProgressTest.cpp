// The server move's progress bar over the sample "lzymusr.txt": where it
// stands, the bar before and after its one step, and the colour bar of a
// layout without bar pictures.
#include "panels/TransferServerProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/PanelRowsStage.h"
#include "panes/Screen.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/LayoutWriter.h"

namespace {

// Palette index given to "Head" as its COLOR; `BarColour` must report it back.
constexpr uint8_t kTransferBarColour = 60;

// The sample layout with "Head" losing its picture to a COLOR.
std::string TransferColourLayout() {
  // "Head" and "Tail" are `kUsersLoadCap` wide at each end of the bar and "Body" fills between
  // them; here "Head" gets a colour in place of a picture, and "Body" and "Tail" get neither.
  const Rect bar = gui_sample::kUsersLoadBar;
  const int32_t cap = gui_sample::kUsersLoadCap;
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, gui_sample::kUsersLoadHeight, gui_sample::kUsersLoadWidth})
      .Image(gui_sample::kUsersLoadImage, 0);
  t.Control("Head", Rect{bar.top, bar.left, bar.bottom, bar.left + cap}).Color(kTransferBarColour);
  t.Control("Body", Rect{bar.top, bar.left + cap, bar.bottom, bar.right - cap});
  t.Control("Tail", Rect{bar.top, bar.right - cap, bar.bottom, bar.right});
  return t.Text();
}

PanelHarness::Options TransferColourOptions() {
  PanelHarness::Options o;
  const std::string text = TransferColourLayout();
  // The colour layout replaces the sample "lzymusr.txt" among the harness archive's entries.
  o.map.harness.advgEntries = {{"lzymusr.txt", std::vector<uint8_t>(text.begin(), text.end())}};
  return o;
}

struct TransferProgressStage : PanelRowsStage {
  explicit TransferProgressStage(PanelHarness::Options options = {}) : PanelRowsStage(std::move(options)) {
    // Opened in the constructor, so each test starts with the bar window shown.
    progress = TransferServerProgress::Open();
  }
  ~TransferProgressStage() {
    // Throws the window only if a test left one open; after `Close`, `Instance` is null and there
    // is nothing to throw.
    if (TransferServerProgress* shown = TransferServerProgress::Instance()) Throw(shown);
  }
  // Whether the pixel in the middle row of the bar at column h differs
  // from the empty groove's.
  bool Filled(int32_t h) {
    // A frame is run first so the pixels reflect the latest `Value`; column `bar.right - 2`, which
    // no test fills, stands as the empty groove.
    Harness().RunFrame();
    const Rect& bar = gui_sample::kUsersLoadBar;
    const int32_t row = (bar.top + bar.bottom) / 2;
    return PaneHarness::PanePixel(progress, row, h) != PaneHarness::PanePixel(progress, row, bar.right - 2);
  }
  TransferServerProgress* progress = nullptr;
};

TEST(TransferServerProgress, OpensOnceCentredUnderTheBottomBar) {
  TransferProgressStage s;
  ASSERT_NE(s.progress, nullptr);
  EXPECT_EQ(TransferServerProgress::Open(), s.progress) << "one at most";
  Rect frame;
  s.progress->GetFrame(&frame);
  const int32_t w = gui_sample::kUsersLoadWidth;
  // Top is 140 and the window is centred on column 320: left is 320 - w/2 and right is left + w.
  EXPECT_EQ(frame, (Rect{140, 320 - w / 2, 140 + gui_sample::kUsersLoadHeight, 320 - w / 2 + w}));
  EXPECT_EQ(s.Harness().Tree()->GetParent(s.progress), s.Root());
  EXPECT_TRUE(s.progress->IsRegisteredForInput());
  EXPECT_EQ(s.progress->Bar(), gui_sample::kUsersLoadBar);
  // The fixed width is the head cap plus the tail cap.
  EXPECT_EQ(s.progress->FixedWidth(), 2 * gui_sample::kUsersLoadCap);
  TransferServerProgress::Close();
  // `Close` throws the window away and `Instance` is null afterwards; `Purge` then empties the
  // harness bin.
  EXPECT_EQ(TransferServerProgress::Instance(), nullptr) << "thrown away: no move in progress";
  s.Harness().Bin()->Purge();
}

TEST(TransferServerProgress, ShowsHeadAndTailFirstAndOneTenthAfterItsOneStep) {
  TransferProgressStage s;
  const int32_t left = gui_sample::kUsersLoadBar.left;
  const int32_t fixed = 2 * gui_sample::kUsersLoadCap;
  const int32_t tenth = gui_sample::kUsersLoadBar.Width() / 10;
  // If a tenth were no wider than the caps, the filled edge would not move on the step and the
  // checks could not tell the two states apart.
  ASSERT_GT(tenth, fixed);
  // 300 ms short of `kStepMs`: no step has happened, `Value` is 0, and only head and tail are
  // drawn, so the fill ends at `left + fixed`.
  s.Run(1, TransferServerProgress::kStepMs - 300);
  EXPECT_EQ(s.progress->Value(), 0);
  EXPECT_TRUE(s.Filled(left + fixed - 2));
  EXPECT_FALSE(s.Filled(left + fixed + 2));
  // The last 300 ms reach `kStepMs`: `Value` becomes 1 and the fill ends at `left + Width() / 10`.
  s.Run(1, 300);
  EXPECT_EQ(s.progress->Value(), 1);
  EXPECT_TRUE(s.Filled(left + tenth - 2));
  EXPECT_FALSE(s.Filled(left + tenth + 2));
  // Nothing arms the step again.
  s.Run(4, TransferServerProgress::kStepMs);
  EXPECT_EQ(s.progress->Value(), 1);
}

TEST(TransferServerProgress, WithoutAHeadPictureTheBarIsTheHeadsColour) {
  TransferProgressStage s(TransferColourOptions());
  EXPECT_FALSE(s.progress->HasHeadImage());
  EXPECT_EQ(s.progress->BarColour(), kTransferBarColour);
  // Without cap pictures nothing is fixed, so before the step nothing is filled at all.
  EXPECT_EQ(s.progress->FixedWidth(), 0);
  const int32_t left = gui_sample::kUsersLoadBar.left;
  const int32_t tenth = gui_sample::kUsersLoadBar.Width() / 10;
  EXPECT_FALSE(s.Filled(left + 1)) << "empty at first";
  // After one step the head's colour fills from `left` to the tenth.
  s.Run(1, TransferServerProgress::kStepMs);
  EXPECT_TRUE(s.Filled(left + 1));
  EXPECT_TRUE(s.Filled(left + tenth - 1));
  EXPECT_FALSE(s.Filled(left + tenth + 1));
}

}  // namespace
