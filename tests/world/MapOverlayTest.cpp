// The panes over the map area: the map effect's plays (alternating images,
// frames at the file's interval, the pause, play-once, clipping), the mask
// pane that shows only with its picture, and the sun's fill.
#include <gtest/gtest.h>

#include <vector>

#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/General2.h"
#include "core/LObject.h"
#include "display/EffectImagePool.h"
#include "display/PixelTables.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "support/formats/EfaWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/MapViewFixture.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"
#include "world/MapEffectPane.h"
#include "world/MapMaskPane.h"
#include "world/Sun.h"

namespace {

// Both the effect file and the play tests use this count. The file gets this many frames, and the
// advance loops step through the same number, so the pass that hides the pane depends on it.
constexpr int kOverlayFrames = 5;

// Frames 30 wide and 20 tall, placed at (10, 5) of the pane's rectangle.
std::vector<uint8_t> OverlayEffectFile(uint16_t colour) {
  // One frame lasts this interval, so each RunPasses step of 100 ms in the play tests moves the
  // pane on by exactly one frame.
  qvfmt::EfaLayout layout;
  layout.interval = 100;
  for (int f = 0; f < kOverlayFrames; ++f) {
    qvfmt::EfaFrame frame;
    frame.left = 10;
    frame.top = 5;
    frame.width = 30;
    frame.height = 20;
    // Each frame is filled with its base colour plus its index. That makes every frame of a file
    // distinct, and the 0x1000 and 0x2000 bases keep the two files apart.
    frame.pixels.assign(30 * 20, static_cast<uint16_t>(colour + f));
    layout.frames.push_back(frame);
  }
  return qvfmt::BuildEfa(layout);
}

// Sets up one test's harness and its two archives. Members are built in declaration order, so the
// harness exists before either archive is installed, and the archives are removed before the
// harness goes.
struct OverlayStage {
  OverlayStage() {
    // PlayCounter is static state that all effect panes share. Clearing it here makes a test's
    // first Play pick image 0. Clearing it again in the destructor keeps one test's plays from
    // shifting the images of the next.
    MapEffectPane::PlayCounter() = 0;
  }
  ~OverlayStage() { MapEffectPane::PlayCounter() = 0; }
  PaneHarness h;
  // The seo archive holds the two effect files the pane plays. The national archive holds only
  // cover.epf, so a mask named none.epf is missing on purpose.
  qvtest::ScopedArchive seo{GetSeoArchive(),
                            {{"meff0000.efa", OverlayEffectFile(0x1000)}, {"meff0001.efa", OverlayEffectFile(0x2000)}}};
  qvtest::ScopedArchive national{GetNationalArchive(),
                                 {{"cover.epf", qvfmt::BuildEpf({qvfmt::DiscFrame(8, 8, 40)}, 8, 8)}}};
};

}  // namespace

TEST(MapEffectPanePlay, PlaysAlternateImagesAndRepeatAfterThePause) {
  OverlayStage s;
  const Rect place{0, 0, 100, 200};
  auto* pane = new MapEffectPane(s.h.Root(), nullptr, place);
  EXPECT_EQ(MapEffectPane::GetInstance(), pane);
  // The timer count is taken before Play, so the test can later prove that Stop removed the timer
  // Play added.
  const size_t timers = s.h.Dispatcher()->TimerCount();
  // The image alternates with the shared play counter: the first three plays give 0, 1, 0.
  pane->Play(0, MapEffectPane::kUsualPause);
  EXPECT_EQ(pane->GetImageNumber(), 0);
  pane->Play(0, MapEffectPane::kUsualPause);
  EXPECT_EQ(pane->GetImageNumber(), 1);
  pane->Play(0, MapEffectPane::kUsualPause);
  EXPECT_EQ(pane->GetImageNumber(), 0);
  EXPECT_TRUE(pane->IsRepeating());
  EXPECT_EQ(pane->GetParent(), s.h.Root());

  // Frame 0 at once, then one every 100 ms; hidden at 500 ms; frame 0 again
  // after the 4000 ms pause.
  EXPECT_EQ(pane->GetFrameIndex(), 1);
  // GetFrame fills {top, left, bottom, right}. With the place at the origin, the file's top 5 and
  // left 10, plus height 20 and width 30, give {5, 10, 25, 40}.
  Rect frame;
  pane->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{5, 10, 25, 40}));
  EXPECT_TRUE(pane->HasPixels());
  // Four passes of 100 ms take the index from 1 to 5, one frame per pass.
  for (int f = 1; f < kOverlayFrames; ++f) {
    s.h.RunPasses(1, 100);
    EXPECT_EQ(pane->GetFrameIndex(), f + 1);
  }
  EXPECT_NE(pane->GetCopyMode(), MapEffectPane::kHiddenCopyMode);
  // The pass after the last frame hides the pane and resets the index to 0. A further 3999 ms
  // leave it at 0, and one more millisecond restarts the play at index 1.
  s.h.RunPasses(1, 100);
  EXPECT_EQ(pane->GetCopyMode(), MapEffectPane::kHiddenCopyMode);
  EXPECT_EQ(pane->GetFrameIndex(), 0);
  s.h.RunPasses(1, 3999);
  EXPECT_EQ(pane->GetFrameIndex(), 0);
  s.h.RunPasses(1, 1);
  EXPECT_EQ(pane->GetFrameIndex(), 1);
  EXPECT_NE(pane->GetCopyMode(), MapEffectPane::kHiddenCopyMode);

  // Stop brings the timer count back to its value before the play. DestroyPaneNow destroys the
  // pane at once, which clears GetInstance.
  pane->Stop();
  EXPECT_EQ(s.h.Dispatcher()->TimerCount(), timers);
  BlackHole::DestroyPaneNow(pane);
  EXPECT_EQ(MapEffectPane::GetInstance(), nullptr);
}

TEST(MapEffectPanePlay, APlayOnceIsThrownAwayAndASmallRectangleClips) {
  OverlayStage s;
  // The frame lands at {5, 25, 25, 55}: the rectangle keeps 15 of its 30
  // columns and 15 of its 20 rows.
  const Rect place{0, 15, 20, 40};
  auto* pane = new MapEffectPane(s.h.Root(), nullptr, place);
  // In play-once mode the pane does not repeat; when its frames run out it is destroyed instead of
  // pausing.
  pane->SetPlayOnce(MapEffectPane::kPlayOnce);
  pane->Play(0, MapEffectPane::kUsualPause);
  EXPECT_FALSE(pane->IsRepeating());
  Rect frame;
  pane->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{5, 25, 20, 40}));
  EXPECT_EQ(pane->Width(), 15);
  EXPECT_EQ(pane->Height(), 15);
  // Four passes reach the last frame with the pane still alive. Two more end the play and leave
  // the pane destroyed.
  s.h.RunPasses(kOverlayFrames - 1, 100);
  EXPECT_TRUE(LObject::IsAlive(pane));
  s.h.RunPasses(2, 100);
  EXPECT_FALSE(LObject::IsAlive(pane)) << "thrown away at the end of its play";
}

TEST(MapEffectPanePlay, WithoutItsFileARepeatingPlayWaitsAndAPlayOnceLeaves) {
  // There is no OverlayStage here, so no archive holds the effect files. For the same reason the
  // play counter is reset by hand at the start and the end.
  PaneHarness h;
  MapEffectPane::PlayCounter() = 0;
  auto* pane = new MapEffectPane(h.Root(), nullptr, Rect{0, 0, 50, 50});
  const size_t timers = h.Dispatcher()->TimerCount();
  pane->Play(0, 1000);
  // With no file, no frame shows and the index stays 0. The first pass hides the pane and adds one
  // timer, which waits out the 1000 ms pause.
  EXPECT_EQ(pane->GetFrameIndex(), 0);
  h.RunPasses(1, 0);
  EXPECT_EQ(pane->GetCopyMode(), MapEffectPane::kHiddenCopyMode);
  EXPECT_EQ(h.Dispatcher()->TimerCount(), timers + 1);
  pane->SetPlayOnce(MapEffectPane::kPlayOnce);
  // The same missing file in play-once mode: within two passes the pane is destroyed rather than
  // left waiting.
  pane->Play(0, 1000);
  h.RunPasses(2, 0);
  EXPECT_FALSE(LObject::IsAlive(pane));
  MapEffectPane::PlayCounter() = 0;
}

TEST(MapMaskPaneShow, AMissingMaskHidesThePaneAndAPresentOneShowsIt) {
  OverlayStage s;
  auto* mask = new MapMaskPane;
  s.h.Add(mask, Rect{2, 2, 310, 618});
  EXPECT_EQ(MapMaskPane::GetInstance(), mask);
  // none.epf is absent from the archive, so the pane hides itself. cover.epf is present, so the
  // pane shows and its mask gets pixel memory.
  mask->SetMask("none.epf");
  EXPECT_FALSE(mask->IsVisible());
  mask->SetMask("cover.epf");
  EXPECT_TRUE(mask->IsVisible());
  EXPECT_NE(mask->GetMask().pBaseAddr, nullptr);
  // The draw runs between BeginDraw and EndDraw. The pixel at row 100, column 300 must come out as
  // the palette's mask colour.
  mask->BeginDraw();
  mask->Draw();
  mask->EndDraw();
  EXPECT_EQ(PaneHarness::PanePixel(mask, 100, 300), PaletteIndexToPixel(MapMaskPane::kMaskColourIndex));
  BlackHole::DestroyPaneNow(mask);

  auto* sun = new Sun;
  s.h.Add(sun, Rect{0, 0, 10, 10});
  // penMode is set to a nonzero value first so the test can show that Draw resets it to 0 while
  // filling with the sun colour.
  sun->penMode = 3;
  sun->BeginDraw();
  sun->Draw();
  sun->EndDraw();
  EXPECT_EQ(sun->penMode, 0);
  EXPECT_EQ(PaneHarness::PanePixel(sun, 5, 5), PaletteIndexToPixel(Sun::kSunColourIndex));
  BlackHole::DestroyPaneNow(sun);
}

TEST(MapMaskPaneShow, TheMapViewTakesTheMaskAwayWithItself) {
  MapViewFixture f;
  auto* mask = new MapMaskPane;
  f.Harness().Add(mask, Rect{2, 2, 310, 618});
  // The test never destroys the mask itself. After the view is destroyed and one pass runs, the
  // mask instance is null, so the mask went with the view.
  f.DestroyView();
  f.Run(1);
  EXPECT_EQ(MapMaskPane::GetInstance(), nullptr);
}
