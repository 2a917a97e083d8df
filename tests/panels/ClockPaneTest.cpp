// The wait clock: one pane and one timer however often it starts, its
// frames every 50 ms, the input it swallows, the pointer it follows, the
// level it takes under a modal window and a fade, and what stopping (or a
// picture without frames) leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/ModalInputHold.h"
#include "panels/ClockPane.h"
#include "panels/GameScreenPanes.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "support/PanelHarness.h"
#include "support/ScopedArchive.h"
#include "support/formats/GuiSampleData.h"
#include "world/BlindPane.h"
#include "world/MapPane.h"

namespace {

struct ClockStage {
  explicit ClockStage(std::vector<uint8_t> picture = gui_sample::WaitClock())
      : setoa(GetSetoaArchive(), {{ClockPane::kImage, std::move(picture)}}) {}
  ~ClockStage() { wait_clock::Stop(); }

  PanelHarness h;
  qvtest::ScopedArchive setoa;
};

Rect ClockFrameOf(const Pane* pane) {
  Rect r;
  pane->GetFrame(&r);
  return r;
}

}  // namespace

TEST(ClockPane, StartsOnceShowsFramesEvery50MsAndFollowsThePointer) {
  ClockStage s;
  s.h.Panes().MouseMove(200, 300);
  const size_t timersBefore = s.h.Panes().Dispatcher()->TimerCount();
  wait_clock::Start();
  ClockPane* clock = ClockPane::GetInstance();
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->FrameCount(), gui_sample::kWaitClockFrames);
  EXPECT_EQ(clock->CurrentFrame(), 0);
  EXPECT_TRUE(clock->IsShown());
  EXPECT_EQ(s.h.Panes().Root()->CurrentShape(), ClockPane::kHiddenCursor);
  EXPECT_FALSE(s.h.View()->IsDrawingEnabled());
  constexpr int kHalf = gui_sample::kWaitClockSize / 2;
  EXPECT_EQ(ClockFrameOf(clock), (Rect{200 - kHalf, 300 - kHalf, 200 + kHalf, 300 + kHalf}));
  EXPECT_EQ(s.h.Panes().Dispatcher()->TimerCount(), timersBefore + 1);

  // A second start keeps the pane and its one timer, and moves a frame on.
  wait_clock::Start();
  EXPECT_EQ(ClockPane::GetInstance(), clock);
  EXPECT_EQ(s.h.Panes().Dispatcher()->TimerCount(), timersBefore + 1);
  EXPECT_EQ(clock->CurrentFrame(), 1);

  std::vector<int> frames;
  for (int i = 0; i < 9; ++i) {
    s.h.Run(1, ClockPane::kInterval);
    frames.push_back(clock->CurrentFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 6, 7, 0, 1, 2}));

  // The frame drawn is the current one: the hand points up in frame 0 and
  // right in frame 2, so the pixel above the centre changes between them.
  const int32_t handV = kHalf - 8, handH = kHalf;
  while (clock->CurrentFrame() != 0) s.h.Run(1, ClockPane::kInterval);
  s.h.Panes().RunFrame();
  const uint16_t up = PaneHarness::PanePixel(clock, handV, handH);
  while (clock->CurrentFrame() != 2) s.h.Run(1, ClockPane::kInterval);
  s.h.Panes().RunFrame();
  EXPECT_NE(PaneHarness::PanePixel(clock, handV, handH), up);

  // The centre follows the pointer.
  s.h.Panes().MouseMove(100, 120);
  EXPECT_EQ(ClockFrameOf(clock), (Rect{100 - kHalf, 120 - kHalf, 100 + kHalf, 120 + kHalf}));
}

TEST(ClockPane, SwallowsKeysAndClicksUntilStoppedThenRestoresTheScreen) {
  ClockStage s;
  auto* below = new RecordingPane("below");
  below->takesEvents = true;
  s.h.Attach(below, Rect{0, 0, 480, 640});
  wait_clock::Start();
  s.h.Panes().Key('a');
  s.h.Panes().MouseDown(50, 60);
  s.h.Panes().MouseUp(50, 60);
  s.h.Run(1);
  EXPECT_TRUE(below->log.empty());

  const size_t timersRunning = s.h.Panes().Dispatcher()->TimerCount();
  wait_clock::Stop();
  EXPECT_EQ(ClockPane::GetInstance(), nullptr);
  EXPECT_EQ(s.h.Panes().Dispatcher()->TimerCount(), timersRunning - 1);
  EXPECT_EQ(s.h.Panes().Root()->CurrentShape(), ClockPane::kArrowCursor);
  EXPECT_TRUE(s.h.View()->IsDrawingEnabled());
  s.h.Panes().Key('a');
  s.h.Run(1);
  EXPECT_FALSE(below->log.empty());
  wait_clock::Stop();  // nothing left to stop
}

// The clock started above a modal window takes the window's level, so that
// it answers above it; the screen fade is no modal window, and a clock
// started beneath it stays at the world's level, shut out with the world.
TEST(ClockPane, TakesTheModalWindowsLevelAndNotTheFades) {
  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "a modal window under the fade" : "the fade alone");
    ClockStage s;
    ModalInputHold modal;
    if (window) modal.Hold(1);
    BlindPane::FadeIn(nullptr, 0);
    wait_clock::Start();
    ASSERT_NE(ClockPane::GetInstance(), nullptr);
    EXPECT_EQ(ClockPane::GetInstance()->GetInputLevel(), window ? 1 : 0);
    wait_clock::Stop();
    BlackHole::DestroyPaneNow(BlindPane::GetInstance());
  }
}

TEST(ClockPane, LeavingTheGameScreenTakesTheRunningClockAndGivesThePointerBack) {
  ClockStage s;
  // A game screen stands: its first pane is recorded.
  auto* screenPane = new RecordingPane("game screen");
  s.h.Attach(screenPane, Rect{0, 0, 10, 10});
  game_screen::Record(screenPane);
  wait_clock::Start();
  ClockPane* clock = ClockPane::GetInstance();
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(game_screen::IsRecorded(clock));
  game_screen::TearDown(false);
  EXPECT_EQ(ClockPane::GetInstance(), nullptr);
  EXPECT_EQ(s.h.Panes().Root()->CurrentShape(), ClockPane::kArrowCursor);
  EXPECT_TRUE(s.h.View()->IsDrawingEnabled());
}

TEST(ClockPane, APictureWithoutFramesStaysOnFrameZero) {
  struct Case {
    const char* what;
    std::vector<uint8_t> picture;
  };
  const Case cases[] = {
      {"frame count 0", {0, 0, 32, 0, 32, 0, 0, 0, 0, 0, 0, 0}},
      {"header cut short", {8, 0, 32}},
  };
  for (const Case& c : cases) {
    ClockStage s(c.picture);
    wait_clock::Start();
    ClockPane* clock = ClockPane::GetInstance();
    ASSERT_NE(clock, nullptr) << c.what;
    EXPECT_EQ(clock->FrameCount(), 0) << c.what;
    for (int i = 0; i < 3; ++i) {
      s.h.Run(1, ClockPane::kInterval);
      EXPECT_EQ(clock->CurrentFrame(), 0) << c.what;
    }
    s.h.Panes().RunFrame();
    wait_clock::Stop();
  }
}
