// Static objects: door steps, looping rows, the ground animation setting,
// draw-flag layer codes and the click request.
#include "world/StaticObjectPane.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Compressor.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "support/FakeLink.h"
#include "support/FakeMapView.h"
#include "support/formats/MapSampleData.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"
#include "world/TileTables.h"

namespace {

// 1994 and 1997 are the first closed and open pair of kDoorTable; 6842 starts animation row 9,
// whose seven frames are one apart.
constexpr uint16_t kStaticDoorClosed = 1994;
constexpr uint16_t kStaticDoorOpen = 1997;
constexpr uint16_t kStaticTorch = 6842;

class StaticObjectFixture : public testing::Test {
 protected:
  // Installs the fake link for Socket, so a click's request lands in link.sent.
  StaticObjectFixture() { Socket::SetLink(&link); }
  // The destructor body runs before the members are destroyed, so the link is unhooked while it
  // still exists. Clearing the ground animation setting keeps one test's callback from reaching
  // the next test.
  ~StaticObjectFixture() override {
    Socket::SetLink(nullptr);
    StaticObjectPane::SetGroundAnimationSetting({});
  }
  // A pane that the test owns; the bin deletes it when the test ends.
  StaticObjectPane* Make(uint16_t image, uint8_t slot = 0, uint32_t x = 5, uint32_t y = 6) {
    auto* pane = new StaticObjectPane(x, y, slot, image);
    thrown.push_back(pane);
    return pane;
  }
  // Runs the dispatcher for ms of the fake clock, one pass per ms step.
  void Run(uint32_t ms) { harness.RunPasses(1, ms); }

  PaneHarness harness;
  // The sample ia.dat entries stay installed in the archive for the fixture's life, so the image
  // library and the panes read their pictures from them.
  qvtest::ScopedArchive ia{GetIaArchive(), map_sample::Entries("ia.dat")};
  Compressor compressor;
  StaticObjImageLib images;
  FakeMapView view;
  FakeLink link;
  std::vector<StaticObjectPane*> thrown;

 public:
  // TearDown runs before the destructor, so the panes reach the bin while the fake link and view
  // are still installed.
  void TearDown() override {
    for (StaticObjectPane* p : thrown) harness.Bin()->ThrowPane(p);
  }
};

TEST_F(StaticObjectFixture, ADoorOpensInTwoStepsAndClosesAtOnce) {
  StaticObjectPane* door = Make(kStaticDoorClosed);
  EXPECT_EQ(door->GetMode(), StaticObjectPane::kLooping);
  EXPECT_EQ(view.placed.size(), 1u);
  PixMap closed;
  images.GetObjectImage(kStaticDoorClosed, &closed);
  EXPECT_EQ(door->Height(), closed.bounds.Height());

  // The count is taken as a baseline because the harness may already own timers; opening the door
  // adds exactly one.
  const size_t timers = harness.Dispatcher()->TimerCount();
  ASSERT_TRUE(door->Open());
  EXPECT_EQ(door->GetImage(), kStaticDoorOpen);
  EXPECT_EQ(door->GetMode(), StaticObjectPane::kOpening);
  EXPECT_EQ(harness.Dispatcher()->TimerCount(), timers + 1);
  // After 149 passes of 1 ms the opening timer is still there; the 150th ms ends it, so the open
  // step takes 150 ms.
  Run(149);
  EXPECT_EQ(harness.Dispatcher()->TimerCount(), timers + 1);
  Run(1);
  EXPECT_EQ(door->GetImage(), kStaticDoorOpen);
  EXPECT_EQ(door->GetFrame(), 1);
  EXPECT_EQ(harness.Dispatcher()->TimerCount(), timers);  // the sequence ended

  ASSERT_TRUE(door->Close());
  EXPECT_EQ(door->GetImage(), kStaticDoorClosed);
  EXPECT_EQ(door->GetFrame(), 0);
  EXPECT_EQ(harness.Dispatcher()->TimerCount(), timers);

  // For image 3001 all three calls return false, so neither a door nor an animation applies to it.
  StaticObjectPane* wall = Make(3001);
  EXPECT_FALSE(wall->Open());
  EXPECT_FALSE(wall->Close());
  EXPECT_FALSE(wall->StartAnimation());
}

TEST_F(StaticObjectFixture, AnAnimatedRowLoopsAndFreezesWithTheSettingOff) {
  StaticObjectPane* torch = Make(kStaticTorch);
  // The start makes the first step.
  EXPECT_EQ(torch->GetAnimationIndex(), 9);
  // Construction has already made one step, so the image is the row's second picture, 6843.
  EXPECT_EQ(torch->GetImage(), kStaticTorch + 1);
  for (int step = 2; step <= 7; ++step) {
    Run(StaticObjectPane::kStepInterval);
    // Seven frames one apart: step 2 gives 6844, and step 7 gives 7 % 7 = 0, which wraps back to
    // 6842.
    EXPECT_EQ(torch->GetImage(), kStaticTorch + step % 7) << step;
  }
  bool on = false;
  // The setting is a callable that is read on each step. Capturing on by reference lets the test
  // flip it without installing the setting again.
  StaticObjectPane::SetGroundAnimationSetting([&on] { return on; });
  const uint16_t frozen = torch->GetImage();
  const int16_t frame = torch->GetFrame();
  Run(StaticObjectPane::kStepInterval);
  EXPECT_EQ(torch->GetImage(), frozen);
  // With the setting off, the frame counter still advances while the shown picture stays frozen.
  EXPECT_EQ(torch->GetFrame(), (frame + 1) % 7);
  on = true;
  Run(StaticObjectPane::kStepInterval);
  // Once the setting is on again, the picture jumps to the counter's frame, two past the frozen
  // one rather than one.
  EXPECT_EQ(torch->GetImage(), kStaticTorch + (frame + 2) % 7);
}

TEST_F(StaticObjectFixture, TheDrawFlagsChooseTheLayerCode) {
  // Both high bits give layer code 76, bit 0x40 alone gives 3, and 0x30, which has neither bit,
  // gives 1.
  view.drawFlags[100] = 0x80 | 0x40;
  view.drawFlags[101] = 0x40;
  view.drawFlags[102] = 0x30;
  EXPECT_EQ(Make(100)->GetCopyMode(), 76);
  EXPECT_EQ(Make(101)->GetCopyMode(), 3);
  EXPECT_EQ(Make(102)->GetCopyMode(), 1);
  // No picture: an empty 28 by 14 pane.
  StaticObjectPane* none = Make(10005);
  EXPECT_EQ(none->Width(), 28);
  EXPECT_EQ(none->Height(), 14);
}

TEST_F(StaticObjectFixture, DrawingFollowsTheStaticTileAnimation) {
  // InitStaticTileFrames creates the global frame table that drawing consults; the test deletes it
  // at the end.
  InitStaticTileFrames();
  StaticObjectPane* door = Make(kStaticDoorClosed);
  // Mapping the closed picture to the open one makes the next draw show the open door, while the
  // pane's own image stays closed.
  StaticTileFrames()->Set(kStaticDoorClosed, kStaticDoorOpen);
  door->Invalidate(nullptr);
  door->BeginPaint();
  door->Draw();
  door->EndPaint();
  EXPECT_EQ(door->GetShownImage(), kStaticDoorOpen);
  EXPECT_EQ(door->GetImage(), kStaticDoorClosed);
  // The open door's picture is drawn, standing on the pane's foot.
  PixMap open;
  images.GetObjectImage(kStaticDoorOpen, &open);
  ASSERT_NE(open.pBaseAddr, nullptr);
  // A picture shorter than the pane starts drop rows down, so the rows above it must stay empty.
  const int32_t drop = door->Height() - open.bounds.Height();
  int mismatches = 0, ink = 0;
  for (int32_t v = 0; v < door->Height(); ++v)
    for (int32_t h = 0; h < door->Width(); ++h) {
      const int32_t row = v - drop;
      // Rows above the drop count as unpainted. The picture is read at one byte per pixel, at row
      // * rowBytes + h, and a zero byte means no ink.
      const bool painted = row >= 0 && open.pBaseAddr[row * open.rowBytes + h] != 0;
      ink += painted;
      mismatches += painted != (PaneHarness::PanePixel(door, v, h) != 0);
    }
  EXPECT_GT(ink, 0);
  EXPECT_EQ(mismatches, 0);
  delete StaticTileFrames();
}

TEST_F(StaticObjectFixture, AClickAsksTheServerAboutTheObject) {
  struct Case {
    const char* what;
    uint8_t slot;
    int32_t v;
    uint8_t modifiers;
    int32_t paneTop;  // the pane's top in the map view
    bool busy;
    bool answered;
    bool sent;
  } cases[] = {
      {"slot 0", 0, 10, 0, 100, false, true, true},        {"slot 1", 1, 10, 0, 100, false, true, true},
      {"with Shift", 0, 10, 4, 100, false, false, false},  {"below the map area", 0, 25, 0, 300, false, false, false},
      {"just above it", 0, 24, 0, 300, false, true, true}, {"outside the pane", 0, -1, 0, 100, false, false, false},
      {"map view busy", 0, 10, 0, 100, true, true, false},
  };
  for (const Case& c : cases) {
    link.sent.clear();
    view.busy = c.busy;
    StaticObjectPane* pane = Make(kStaticDoorClosed, c.slot, 0x1234, 0x56);
    // With paneTop 300, v 24 (324 in the view) is answered and v 25 (325) is not, so 324 is the
    // last row of the map area.
    pane->MoveTo(c.paneTop, 40);
    Event e;
    e.kind = kLeftDown;
    e.v = c.v;
    e.h = 3;
    e.modifiers = c.modifiers;
    // Shift (modifier 4), a point outside the pane and a point below the map area all go
    // unanswered; a busy view answers but sends nothing.
    EXPECT_EQ(pane->OnMouseEvent(e), c.answered) << c.what;
    if (!c.sent) {
      EXPECT_TRUE(link.sent.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(link.sent.size(), 1u) << c.what;
    // The x value 0x1234 goes high byte first as 0x12 0x34, the y value 0x56 as 0x00 0x56, and the
    // last byte is 1 only for slot 0.
    EXPECT_EQ(link.sent[0], (std::vector<uint8_t>{0x43, 3, 0x12, 0x34, 0x00, 0x56, static_cast<uint8_t>(c.slot == 0)}))
        << c.what;
  }
}

}  // namespace

namespace {

TEST(StaticObjectTables, RowsAndDoorPairsAreKeptExactly) {
  const int16_t frames[StaticObjectPane::kAnimationRows] = {8, 8, 8, 4, 4, 4, 4, 4, 4, 7, 6, 6, 10, 10, 9, 9, 10, 10};
  for (int row = 0; row < StaticObjectPane::kAnimationRows; ++row)
    EXPECT_EQ(StaticObjectPane::kAnimationTable[row].frames, frames[row]) << row;
  // Rows 0 to 8 step by three from their first picture, row 9 by one,
  // rows 10 to 17 by two.
  const uint16_t firsts[StaticObjectPane::kAnimationRows] = {7049, 7050, 7051, 6849, 6850, 6851, 7037, 7038, 7039,
                                                             6842, 7297, 7298, 7309, 7310, 7329, 7330, 7347, 7348};
  for (int row = 0; row < StaticObjectPane::kAnimationRows; ++row) {
    // For example, row 0 holds 7049, 7052 and so on up to 7070 (eight pictures three apart), and
    // row 9 holds 6842 to 6848.
    const int step = row < 9 ? 3 : row == 9 ? 1 : 2;
    for (int f = 0; f < frames[row]; ++f)
      EXPECT_EQ(StaticObjectPane::kAnimationTable[row].images[f], firsts[row] + step * f) << row << "/" << f;
  }
  EXPECT_EQ(StaticObjectPane::kDoorTable[0][0], 1994);
  EXPECT_EQ(StaticObjectPane::kDoorTable[0][1], 1997);
  EXPECT_EQ(StaticObjectPane::kDoorTable[20][0], 2436);
  EXPECT_EQ(StaticObjectPane::kDoorTable[20][1], 2432);
  EXPECT_EQ(StaticObjectPane::kDoorTable[61][0], 3159);
  EXPECT_EQ(StaticObjectPane::kDoorTable[61][1], 3151);
  EXPECT_EQ(StaticObjectPane::kDoorTable[65][0], 3211);
  EXPECT_EQ(StaticObjectPane::kDoorTable[65][1], 3219);
  EXPECT_TRUE(StaticObjectPane::IsNoPicture(12));
  EXPECT_FALSE(StaticObjectPane::IsNoPicture(13));
  EXPECT_TRUE(StaticObjectPane::IsNoPicture(10000));
  EXPECT_TRUE(StaticObjectPane::IsNoPicture(10012));
  EXPECT_FALSE(StaticObjectPane::IsNoPicture(10013));
}

}  // namespace
