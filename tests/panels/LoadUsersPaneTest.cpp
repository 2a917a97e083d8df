// The users list's loading gauge over the sample "lzymusr.txt".
#include "panels/LoadUsersPane.h"

#include <gtest/gtest.h>

#include <vector>

#include "panels/PanelRowsStage.h"
#include "support/formats/GuiSampleData.h"

namespace {

// Each test builds its own stage, so the gauge under the root is new every time, and the
// destructor throws it away when the test ends.
struct LoadUsersStage : PanelRowsStage {
  LoadUsersStage() { gauge = new LoadUsersPane(Root()); }
  ~LoadUsersStage() { Throw(gauge); }
  // The steps (1-based) after which the bar asked for a repaint, until the
  // gauge hid itself; the step it hid at goes last, negated.
  std::vector<int32_t> RepaintedSteps(int32_t total) {
    gauge->Start(total);
    std::vector<int32_t> out;
    // The loop runs one step past the total so that a gauge that never hides still stops. With a
    // total of 100 it records 10, 20 and so on up to 90, then -100 when step 100 hides the gauge.
    for (int32_t step = 1; step <= total + 1; ++step) {
      // Validating the whole bounds before each step clears earlier dirt. HasDirtyArea then
      // reports only what this one step asked for.
      gauge->ValidateRect(*gauge->BoundsRect());
      gauge->Step();
      // The hide check runs before the dirty check, so the step that hides the gauge appears only
      // in its negated form.
      if (!gauge->IsShown()) {
        out.push_back(-step);
        break;
      }
      if (gauge->HasDirtyArea()) out.push_back(step);
    }
    return out;
  }
  LoadUsersPane* gauge = nullptr;
};

TEST(LoadUsersGauge, IsBuiltHiddenAndCentred) {
  LoadUsersStage s;
  EXPECT_EQ(LoadUsersPane::GetInstance(), s.gauge);
  EXPECT_FALSE(s.gauge->IsShown());
  Rect frame;
  s.gauge->GetFrame(&frame);
  const int32_t w = gui_sample::kUsersLoadWidth;
  // The frame's top is at 140 and it is centred on column 320. For a width w, the left edge is 320
  // - w/2 and the right edge is that plus w.
  EXPECT_EQ(frame, (Rect{140, 320 - w / 2, 140 + gui_sample::kUsersLoadHeight, 320 - w / 2 + w}));
  EXPECT_EQ(s.gauge->Bar(), gui_sample::kUsersLoadBar);
  EXPECT_TRUE(s.gauge->HasHeadImage());
}

TEST(LoadUsersGauge, RepaintsEveryTenthStepAboveFortyAndHidesAtTheTotal) {
  LoadUsersStage s;
  EXPECT_EQ(s.RepaintedSteps(100), (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, -100}));
  std::vector<int32_t> every;
  for (int32_t i = 1; i < 40; ++i) every.push_back(i);
  every.push_back(-40);
  // With a total of 40, every step from 1 to 39 repaints and the gauge hides at step 40.
  EXPECT_EQ(s.RepaintedSteps(40), every);
}

TEST(LoadUsersGauge, ANothingToLoadTotalHidesAtOnce) {
  LoadUsersStage s;
  for (int32_t total : {0, -5}) {
    s.gauge->Start(10);
    ASSERT_TRUE(s.gauge->IsShown());
    // A total of 0 or a negative total hides a gauge that is already shown.
    s.gauge->Start(total);
    EXPECT_FALSE(s.gauge->IsShown()) << total;
  }
}

TEST(LoadUsersGauge, ARawPayloadStartsWithItsU16TotalAndAShortOneIsRefused) {
  LoadUsersStage s;
  const std::vector<uint8_t> start{0x36, 0x01, 0x2C};  // 300
  // Two bytes cannot hold the leading byte plus the u16 total, so the start is refused, as it is
  // for null, and the gauge stays hidden.
  EXPECT_FALSE(s.gauge->Start(start.data(), 2));
  EXPECT_FALSE(s.gauge->Start(nullptr, 0));
  EXPECT_FALSE(s.gauge->IsShown());
  EXPECT_TRUE(s.gauge->Start(start.data(), start.size()));
  EXPECT_TRUE(s.gauge->IsShown());
  // The total is read big-endian from bytes 1 and 2: 0x01, 0x2C gives 256 + 44 = 300.
  EXPECT_EQ(s.gauge->Total(), 300);
  s.gauge->Step(start.data(), start.size());
  EXPECT_EQ(s.gauge->Done(), 1);
}

TEST(LoadUsersGauge, TheBarEndsAtItsShareOfTheWidth) {
  LoadUsersStage s;
  s.gauge->Start(100);
  for (int i = 0; i < 49; ++i) s.gauge->Step();
  s.Harness().RunFrame();
  // 50 of 100 over a 176-pixel bar from 12: the tail ends at 100.
  const Rect& bar = gui_sample::kUsersLoadBar;
  const int32_t row = bar.top + 5;
  // The pixel 3 in from the bar's right edge gives the unfilled colour. Column 98 lies inside the
  // filled part and column 101 lies past its end.
  const uint16_t empty = PaneHarness::PanePixel(s.gauge, row, bar.right - 3);
  EXPECT_NE(PaneHarness::PanePixel(s.gauge, row, 98), empty);
  EXPECT_EQ(PaneHarness::PanePixel(s.gauge, row, 101), empty);
}

}  // namespace
