// The active spell strip fed with effect packets (0x3A: u16 icon, u8 level).
#include "panels/SpelledViewPane.h"

#include <gtest/gtest.h>

#include <vector>

#include "packet/SSpelled.h"
#include "panels/PanelRowsStage.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/PacketWriter.h"

namespace {

// The stage builds the strip under the harness root and throws it away on teardown. Effect writes
// a 0x3A packet (u16 icon, then u8 level) and returns whatever Feed reports.
struct SpelledStage : PanelRowsStage {
  SpelledStage() { strip = new SpelledViewPane(Root()); }
  ~SpelledStage() { Throw(strip); }
  bool Effect(uint16_t icon, uint8_t level) { return Feed(PacketWriter(0x3A).U16(icon).U8(level)); }
  // The listed icons, 0 for an empty entry.
  std::vector<int32_t> Icons() const {
    std::vector<int32_t> out;
    // Reads every entry from 0 to kEntries. kEmptyIcon is turned into 0 so the expected tables can
    // mark a free slot with a plain 0.
    for (int32_t i = 0; i < SpelledViewPane::kEntries; ++i)
      out.push_back(strip->Icon(i) == SpelledViewPane::kEmptyIcon ? 0 : strip->Icon(i));
    return out;
  }
  SpelledViewPane* strip = nullptr;
};

TEST(SpelledStrip, SitsAtTheRightEdgeHiddenWhileEmpty) {
  SpelledStage s;
  Rect frame;
  s.strip->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{2, 618, 2 + gui_sample::kSpelledHeight, 618 + gui_sample::kSpelledWidth}));
  EXPECT_FALSE(s.strip->IsShown());
  // A level above zero shows both the strip and its list. Level 0 for the same icon ends that
  // effect, and with no entry left both are hidden again.
  EXPECT_TRUE(s.Effect(7, 3));
  EXPECT_TRUE(s.strip->IsShown());
  EXPECT_TRUE(s.strip->IsListShown());
  EXPECT_TRUE(s.Effect(7, 0));
  EXPECT_FALSE(s.strip->IsShown());
  EXPECT_FALSE(s.strip->IsListShown());
}

TEST(SpelledStrip, ARawPayloadOrAGivenPacketAppliesAsTheFedOne) {
  SpelledStage s;
  const std::vector<uint8_t> on = PacketWriter(0x3A).U16(7).U8(3);
  const std::vector<uint8_t> other = PacketWriter(0x3B).U16(7).U8(3);
  // An id other than 0x3A returns false. So does a null, zero-length buffer. Neither one shows the
  // strip.
  EXPECT_FALSE(s.strip->OnRawSpelled(other.data(), other.size()));
  EXPECT_FALSE(s.strip->OnRawSpelled(nullptr, 0));
  EXPECT_FALSE(s.strip->IsShown());
  EXPECT_TRUE(s.strip->OnRawSpelled(on.data(), on.size()));
  EXPECT_TRUE(s.strip->IsShown());
  EXPECT_EQ(s.strip->Icon(0), 7);
  EXPECT_EQ(s.strip->Level(0), 3);
  SSpelled off;
  off.icon = 7;
  off.timeLevel = 0;
  // OnSpelled takes the decoded struct directly. A timeLevel of 0 ends icon 7 just as the packet
  // path does.
  s.strip->OnSpelled(off);
  EXPECT_FALSE(s.strip->IsShown());
}

TEST(SpelledStrip, ListsTenAndReusesTheFirstFreedEntry) {
  SpelledStage s;
  // Fills all ten entries with icons 1 to 10, each at level 3.
  for (uint16_t icon = 1; icon <= 10; ++icon) s.Effect(icon, 3);
  const struct {
    uint16_t icon;
    uint8_t level;
    std::vector<int32_t> icons;
  } kSteps[] = {
      {11, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},      // an eleventh is not listed
      {4, 0, {1, 2, 3, 0, 5, 6, 7, 8, 9, 10}},       // the fourth ends: entry 3 empties
      {11, 0, {1, 2, 3, 0, 5, 6, 7, 8, 9, 10}},      // the end of an unlisted effect
      {0xFFFF, 5, {1, 2, 3, 0, 5, 6, 7, 8, 9, 10}},  // the empty mark is no effect
      {12, 2, {1, 2, 3, 12, 5, 6, 7, 8, 9, 10}},     // the next new one takes entry 3
      {11, 3, {1, 2, 3, 12, 5, 6, 7, 8, 9, 10}},     // full again
  };
  for (const auto& step : kSteps) {
    // Effect returns true at every step, including the ones that leave the list unchanged.
    EXPECT_TRUE(s.Effect(step.icon, step.level));
    EXPECT_EQ(s.Icons(), step.icons) << step.icon << " " << int{step.level};
  }
  // Icon 2 is already in entry 1, so level 6 updates it in place. Entry 3 keeps icon 12 at level
  // 2.
  s.Effect(2, 6);
  EXPECT_EQ(s.strip->Level(1), 6);
  EXPECT_EQ(s.strip->Level(3), 2);
}

TEST(SpelledStrip, BarsGrowTwoPixelsALevelAndStopAtTheEdge) {
  // Rects read {top, left, bottom, right}. Entry 0 uses rows 19–20 and entry 1 uses rows 42–43.
  // The bar starts at column 4 and its right edge is 6 + 2×level, so level 1 gives 8 and level 7
  // gives 20.
  EXPECT_EQ(SpelledViewPane::Bar(0, 1), (Rect{19, 4, 21, 8}));
  EXPECT_EQ(SpelledViewPane::Bar(1, 7), (Rect{42, 4, 44, 20}));
  SpelledStage s;
  s.Effect(1, 1);
  s.Effect(2, 7);
  s.Effect(3, 100);   // runs past the strip
  // 0xFD read as a signed byte is -3, which Level(3) confirms below.
  s.Effect(4, 0xFD);  // a negative level: no bar
  s.Harness().RunFrame();
  // Column 15 of row 20 lies past entry 0's level-1 bar, so its pixel serves as the empty track
  // colour.
  const uint16_t track = PaneHarness::PanePixel(s.strip, 20, 15);
  EXPECT_NE(PaneHarness::PanePixel(s.strip, 20, 7), track);
  EXPECT_EQ(PaneHarness::PanePixel(s.strip, 20, 8), track);
  EXPECT_NE(PaneHarness::PanePixel(s.strip, 43, 19), PaneHarness::PanePixel(s.strip, 43, 20));
  EXPECT_EQ(s.strip->Level(3), -3);
}

}  // namespace
