// The software cursor: what it saves and puts back, clipping at the edges,
// when it stays off the display, and its shapes.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/EventMan.h"
#include "display/VideoSystem.h"
#include "panes/ScreenPane.h"
#include "support/PaneHarness.h"

namespace {

constexpr uint16_t kScreenPaneCursorBackground = 0x0841;

// The root with a full-screen background pane composed and presented.
struct CursorScene {
  PaneHarness h;
  std::unique_ptr<RecordingPane> back = std::make_unique<RecordingPane>("back", 0, kScreenPaneCursorBackground);
  explicit CursorScene(int32_t windowMode = VideoSystem::kFullScreen) : h(Options(windowMode)) {
    h.Add(back.get(), Rect{0, 0, 480, 640});
    h.RunFrame();
  }
  ~CursorScene() { back->Shutdown(); }
  static PaneHarness::Options Options(int32_t windowMode) {
    PaneHarness::Options o;
    o.windowMode = windowMode;
    return o;
  }

  // Front pixels that differ from the background.
  int Marked() const {
    int n = 0;
    for (int32_t v = 0; v < 480; ++v)
      for (int32_t x = 0; x < 640; ++x) n += h.FrontPixel(v, x) != kScreenPaneCursorBackground;
    return n;
  }
  // Marked pixels inside the cursor's 32 x 32 box at the pointer p.
  int MarkedAt(int32_t v, int32_t x) const {
    int n = 0;
    for (int32_t dv = 0; dv < 32; ++dv)
      for (int32_t dh = 0; dh < 32; ++dh) {
        const int32_t sv = v - 7 + dv, sh = x - 12 + dh;
        if (sv >= 0 && sv < 480 && sh >= 0 && sh < 640) n += h.FrontPixel(sv, sh) != kScreenPaneCursorBackground;
      }
    return n;
  }
};

TEST(ScreenPaneCursor, FollowsThePointerAndRestoresWhatItCovered) {
  CursorScene s;
  s.h.MouseMove(100, 100);
  const int shape = s.MarkedAt(100, 100);
  EXPECT_GT(shape, 20);
  EXPECT_EQ(s.Marked(), shape);
  EXPECT_NE(s.h.FrontPixel(100, 100), kScreenPaneCursorBackground);  // the tip is the hot spot
  EXPECT_EQ(s.h.Root()->CursorRect(), (Rect{93, 88, 125, 120}));
  s.h.MouseMove(300, 300);
  EXPECT_EQ(s.MarkedAt(100, 100), 0);
  EXPECT_EQ(s.Marked(), shape);
  // A frame presented under the cursor leaves it drawn once, over the frame.
  s.h.Root()->ForceFullRedraw();
  s.h.RunFrame();
  EXPECT_EQ(s.Marked(), shape);
}

TEST(ScreenPaneCursor, IsClippedAtEveryEdge) {
  CursorScene s;
  const struct {
    int32_t v, h;
  } corners[] = {{0, 0}, {0, 639}, {479, 0}, {479, 639}, {240, 639}, {479, 320}};
  for (const auto& c : corners) {
    s.h.MouseMove(c.v, c.h);
    EXPECT_EQ(s.Marked(), s.MarkedAt(c.v, c.h)) << c.v << "," << c.h;
    EXPECT_NE(s.h.FrontPixel(c.v, c.h), kScreenPaneCursorBackground) << c.v << "," << c.h;
  }
  s.h.MouseMove(240, 320);
  EXPECT_EQ(s.Marked(), s.MarkedAt(240, 320));
}

TEST(ScreenPaneCursor, StaysOffWhileSuspendedOrInactive) {
  CursorScene s;
  s.h.MouseMove(100, 100);
  const int shape = s.Marked();
  // The intro suppresses it: a move takes it off and leaves it off, and the
  // next present brings it back at the new place.
  s.h.Root()->SetCursorSuppressed(true);
  s.h.MouseMove(200, 200);
  EXPECT_EQ(s.MarkedAt(200, 200), 0);
  s.h.RunFrame();
  EXPECT_EQ(s.MarkedAt(200, 200), 0);
  s.h.Root()->SetCursorSuppressed(false);
  s.h.Root()->ForceFullRedraw();
  s.h.RunFrame();
  EXPECT_EQ(s.MarkedAt(200, 200), shape);
  EXPECT_EQ(s.Marked(), shape);

  VideoSystem::GetInstance()->SetActive(false);
  s.h.MouseMove(300, 300);
  EXPECT_EQ(s.MarkedAt(300, 300), 0);
  VideoSystem::GetInstance()->SetActive(true);
}

TEST(ScreenPaneCursor, GoesWhileThePointerIsOffThePicture) {
  CursorScene s;
  s.h.MouseMove(100, 100);
  const int shape = s.Marked();
  ASSERT_GT(shape, 0);
  s.h.MouseLeave();
  EXPECT_EQ(s.Marked(), 0);
  // Neither a frame nor a new shape brings it back while the pointer is away.
  s.h.Root()->ForceFullRedraw();
  s.h.RunFrame();
  s.h.Root()->SetCursorShape(2);
  s.h.Root()->SetCursorShape(0);
  EXPECT_EQ(s.Marked(), 0);
  s.h.MouseMove(200, 200);
  EXPECT_EQ(s.MarkedAt(200, 200), shape);
  EXPECT_EQ(s.Marked(), shape);
}

// A window that opens with the pointer elsewhere shows no cursor of the
// game's anywhere until the pointer is known to be on the picture.
TEST(ScreenPaneCursor, ShowsNoneUntilThePointerIsOnThePicture) {
  for (const int32_t mode : {VideoSystem::kWindowed, VideoSystem::kFullScreen}) {
    CursorScene s(mode);
    EXPECT_EQ(s.Marked(), 0) << mode;
    s.h.Root()->ForceFullRedraw();
    s.h.RunFrame();
    s.h.Root()->SetCursorShape(1);
    s.h.Root()->SetCursorShape(0);
    EXPECT_EQ(s.Marked(), 0) << mode;
    s.h.MouseMove(200, 200);
    EXPECT_GT(s.MarkedAt(200, 200), 20) << mode;
    EXPECT_EQ(s.Marked(), s.MarkedAt(200, 200)) << mode;
  }
}

TEST(ScreenPaneCursor, ShapesChangeUnderTheLock) {
  CursorScene s;
  s.h.MouseMove(100, 100);
  const int arrow = s.Marked();
  ScreenPane* root = s.h.Root();
  // Shape 3 is all colour 0: an invisible cursor.
  root->SetCursorShape(3);
  EXPECT_EQ(root->CurrentShape(), 3);
  EXPECT_EQ(s.Marked(), 0);
  root->SetCursorShape(9);
  EXPECT_EQ(root->CurrentShape(), 3);
  // The input lock's shape, from the event manager's hook.
  s.h.Events()->LockInput();
  EXPECT_EQ(root->CurrentShape(), 2);
  EXPECT_GT(s.Marked(), 0);
  s.h.Events()->UnlockInput();
  EXPECT_EQ(root->CurrentShape(), 0);
  EXPECT_EQ(s.Marked(), arrow);
  // A change of shape waits while another holder has the root's lock.
  std::unique_lock<std::recursive_mutex> held(root->Lock());
  std::thread other([root] { root->SetCursorShape(1); });
  for (int i = 0; i < 10000; ++i) std::this_thread::yield();
  EXPECT_EQ(root->CurrentShape(), 0);
  held.unlock();
  other.join();
  EXPECT_EQ(root->CurrentShape(), 1);
}

// A window shows only what changed; the cursor comes off before and goes
// on after, so it never saves a picture of itself.
TEST(ScreenPaneCursor, PartialPresentsInAWindowLeaveNoTrace) {
  CursorScene s(VideoSystem::kWindowed);
  RecordingPane blink("blink", 0, 0x1111);
  s.h.Add(&blink, Rect{300, 300, 340, 340});
  s.h.RunFrame();
  s.h.MouseMove(100, 100);
  const int shape = s.Marked() - 40 * 40;
  EXPECT_GT(shape, 20);
  // A frame that changes a pane under the cursor, then one elsewhere.
  blink.MoveTo(90, 90);
  s.h.RunFrame();
  blink.MoveTo(300, 300);
  s.h.RunFrame();
  s.h.MouseMove(200, 500);
  EXPECT_EQ(s.MarkedAt(100, 100), 0);
  EXPECT_EQ(s.Marked(), shape + 40 * 40);
  blink.Shutdown();
}

// In a window each copy of the cursor to the display lies between the
// acquire and the release of the window access: taking the cursor off at the
// old place, then putting it on at the new one. Without the window, or in
// full screen, nothing is copied through it.
TEST(ScreenPaneCursor, WindowCopiesAreBracketedByTheWindowAccess) {
  for (const int32_t mode : {VideoSystem::kWindowed, VideoSystem::kFullScreen}) {
    CursorScene s(mode);
    s.h.MouseMove(300, 300);
    std::vector<std::string> log;
    bool windowThere = true;
    // What the display shows at the new place when each call comes.
    ScreenPane::SetWindowAccess({[&] {
                                   log.push_back("acquire " + std::to_string(s.MarkedAt(100, 100)));
                                   return windowThere;
                                 },
                                 [&] { log.push_back("release " + std::to_string(s.MarkedAt(100, 100))); }});
    s.h.MouseMove(100, 100);
    const int shape = s.MarkedAt(100, 100);
    ASSERT_GT(shape, 20);
    if (mode == VideoSystem::kWindowed) {
      const std::string drawn = "release " + std::to_string(shape);
      EXPECT_EQ(log, (std::vector<std::string>{"acquire 0", "release 0", "acquire 0", drawn}));
    } else {
      EXPECT_EQ(log, std::vector<std::string>{});
    }
    // No window to draw on: the cursor comes off nowhere and goes on nowhere.
    windowThere = false;
    s.h.MouseMove(200, 200);
    EXPECT_EQ(s.MarkedAt(200, 200) > 0, mode != VideoSystem::kWindowed);
    ScreenPane::SetWindowAccess({});
  }
}

}  // namespace
