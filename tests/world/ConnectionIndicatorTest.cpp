// The link-quality icon: the icon for an average, the running average of
// the answer times and the icon it draws from the sample "ping.epf".
#include "world/ConnectionIndicator.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "support/formats/GuiSampleData.h"
#include "support/PaneHarness.h"

namespace {

TEST(ConnectionIndicatorIcon, FollowsTheAverageTable) {
  const struct {
    uint32_t average;
    int32_t icon;
  } cases[] = {{0, 2},   {1, 3},   {249, 3}, {250, 2}, {349, 2},
               {350, 1}, {449, 1}, {450, 0}, {UINT32_MAX, 0}};
  for (const auto& c : cases) EXPECT_EQ(ConnectionIndicator::IconFor(c.average), c.icon) << c.average;
}

struct ConnectionIndicatorStage {
  ConnectionIndicatorStage() {
    ResetMainScreenLayout();
    LoadMainScreenLayout();
    indicator = new ConnectionIndicator(harness.Root());
  }
  ~ConnectionIndicatorStage() {
    BlackHole::DestroyPaneNow(indicator);
    ResetMainScreenLayout();
  }
  // The drawn icon's pixel in the middle of signal bar b.
  uint16_t BarPixel(int b) {
    harness.RunFrame();
    const Rect r = gui_sample::PingBar(b);
    return PaneHarness::PanePixel(indicator, (r.top + r.bottom) / 2, (r.left + r.right) / 2);
  }
  PaneHarness harness;
  GUI gui;
  ConnectionIndicator* indicator = nullptr;
};

TEST(ConnectionIndicator, StandsAtThePingPlaceAndStartsOnTheMiddleIcon) {
  ConnectionIndicatorStage s;
  EXPECT_EQ(ConnectionIndicator::GetInstance(), s.indicator);
  Rect frame;
  s.indicator->GetFrame(&frame);
  EXPECT_EQ(frame, gui_sample::kPingRect);
  EXPECT_EQ(s.indicator->BoundsRect()->Width(), ConnectionIndicator::kSize);
  EXPECT_EQ(s.indicator->Average(), 300u);
  EXPECT_EQ(s.indicator->CurrentIcon(), 2);
  BlackHole::DestroyPaneNow(s.indicator);
  s.indicator = nullptr;
  EXPECT_EQ(ConnectionIndicator::GetInstance(), nullptr);
}

TEST(ConnectionIndicator, AveragesEachAnswerWithoutWrapping) {
  ConnectionIndicatorStage s;
  s.indicator->UpdateLatency(100);
  EXPECT_EQ(s.indicator->Average(), 200u);
  EXPECT_EQ(s.indicator->CurrentIcon(), 3);
  s.indicator->UpdateLatency(1000);
  EXPECT_EQ(s.indicator->Average(), 600u);
  EXPECT_EQ(s.indicator->CurrentIcon(), 0);
  s.indicator->UpdateLatency(601);
  EXPECT_EQ(s.indicator->Average(), 600u) << "rounded down";
  // An answer time near the top of the range (a move answer long after its
  // request) must not wrap round into a quick link.
  s.indicator->UpdateLatency(UINT32_MAX - 100);
  EXPECT_EQ(s.indicator->Average(), static_cast<uint32_t>((uint64_t{600} + (UINT32_MAX - 100u)) / 2));
  EXPECT_EQ(s.indicator->CurrentIcon(), 0);
}

TEST(ConnectionIndicator, DrawsTheIconOfItsAverage) {
  ConnectionIndicatorStage s;
  // Icon 2 lights two bars; icon 3 lights the third as well.
  const uint16_t first = s.BarPixel(0), second = s.BarPixel(1), third = s.BarPixel(2);
  EXPECT_EQ(first, second);
  EXPECT_NE(second, third);
  s.indicator->UpdateLatency(100);
  const uint16_t lit = s.BarPixel(2);
  EXPECT_NE(lit, third);
  EXPECT_EQ(s.BarPixel(0), lit) << "all three bars in the quick link's colour";
  s.indicator->UpdateLatency(1000);
  EXPECT_EQ(s.BarPixel(0), third) << "the slowest link lights no bar";
}

}  // namespace
