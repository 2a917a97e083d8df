// The pointer through the SDL back end in windows of several sizes: SDL's
// own events at window points, put in SDL's queue as the system puts them
// there (through every filter and watcher SDL has on it), must reach the
// game at the picture points those window points show, and nothing off the
// picture may act on it. The dummy video driver runs everywhere, and the
// window and its renderer are the real back end's.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "support/SdlDummyWindow.h"

namespace {

struct SdlPointer : testing::Test {
  void SetUp() override {
    ASSERT_TRUE(window_.Opened()) << window_.Error();
    // The program hides the system's cursor over its window at start.
    plat::ShowSystemCursor(false);
    opened_ = Drain();
  }
  void TearDown() override {
    plat::SdlPretendWindowSurface(0, 0);
    plat::ShowSystemCursor(true);
  }

  SdlDummyWindow window_{SdlDummyWindow::Display::With};

  static void Push(plat::WindowEventKind kind, int x, int y, uint8_t button = 0, int32_t wheel = 0) {
    plat::WindowEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.wheel = wheel;
    plat::SdlPushPointerEvent(e);
  }
  // The pointer events the game receives, as "move 320,256", "down0 1,2",
  // "up1 1,2", "wheel 3,4", "leave".
  static std::vector<std::string> Drain() {
    std::vector<std::string> got;
    plat::WindowEvent e;
    while (plat::PollWindowEvent(&e)) {
      std::ostringstream s;
      switch (e.kind) {
        case plat::WindowEventKind::MouseMove:
          s << "move " << e.x << "," << e.y;
          break;
        case plat::WindowEventKind::MouseDown:
          s << "down" << int(e.button) << " " << e.x << "," << e.y;
          break;
        case plat::WindowEventKind::MouseUp:
          s << "up" << int(e.button) << " " << e.x << "," << e.y;
          break;
        case plat::WindowEventKind::Wheel:
          s << "wheel " << e.x << "," << e.y;
          break;
        case plat::WindowEventKind::MouseLeave:
          s << "leave";
          break;
        default:
          continue;
      }
      got.push_back(s.str());
    }
    return got;
  }
  static void Resize(int w, int h) {
    ASSERT_TRUE(plat::SdlSetWindowSize(w, h)) << w << "x" << h;
    Drain();
  }
  // What the game was told as the window opened.
  std::vector<std::string> opened_;
};

}  // namespace

TEST_F(SdlPointer, EveryPositionIsThePicturePointUnderItAtEveryWindowSize) {
  // Window sizes in the order a player may drag the window to them: larger,
  // letterboxed, and smaller again. Each row: a window point and the
  // picture point it shows.
  const struct {
    int w, h, wx, wy, px, py;
  } cases[] = {
      {640, 480, 0, 0, 0, 0},
      {640, 480, 639, 479, 639, 479},
      {640, 480, 320, 256, 320, 256},
      {1280, 960, 640, 512, 320, 256},
      {1280, 960, 1279, 959, 639, 479},
      {1280, 960, 1, 1, 0, 0},
      // Full screen on 1920x1080: the picture at scale 2, centred.
      {1920, 1080, 960, 572, 320, 256},
      {1920, 1080, 320, 60, 0, 0},
      {1920, 1080, 1599, 1019, 639, 479},
      {2000, 1500, 342, 182, 100, 50},
      // Smaller again: back to scale 1, centred.
      {1000, 700, 180, 110, 0, 0},
      {1000, 700, 819, 589, 639, 479},
  };
  for (const auto& c : cases) {
    Resize(c.w, c.h);
    Push(plat::WindowEventKind::MouseMove, c.wx, c.wy);
    Push(plat::WindowEventKind::MouseDown, c.wx, c.wy, 0);
    Push(plat::WindowEventKind::MouseUp, c.wx, c.wy, 0);
    Push(plat::WindowEventKind::MouseDown, c.wx, c.wy, 1);
    Push(plat::WindowEventKind::MouseUp, c.wx, c.wy, 1);
    Push(plat::WindowEventKind::Wheel, c.wx, c.wy, 0, 120);
    const std::string at = std::to_string(c.px) + "," + std::to_string(c.py);
    const std::vector<std::string> want = {"move " + at,  "down0 " + at, "up0 " + at,
                                           "down1 " + at, "up1 " + at,   "wheel " + at};
    EXPECT_EQ(Drain(), want) << "window " << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
  }
}

TEST_F(SdlPointer, OffThePictureTheCursorGoesAndAPressActsOnNothing) {
  Resize(1920, 1080);
  Push(plat::WindowEventKind::MouseMove, 960, 572);
  EXPECT_EQ(Drain(), std::vector<std::string>{"move 320,256"});
  EXPECT_FALSE(plat::SdlSystemCursorShown());
  // Into the black border on the left: the game's cursor goes, once, and the
  // system's shows in its place.
  Push(plat::WindowEventKind::MouseMove, 319, 572);
  Push(plat::WindowEventKind::MouseMove, 100, 572);
  EXPECT_EQ(Drain(), std::vector<std::string>{"leave"});
  EXPECT_TRUE(plat::SdlSystemCursorShown());
  // Presses, releases and the wheel there reach nothing.
  for (uint8_t button : {0, 1}) {
    Push(plat::WindowEventKind::MouseDown, 100, 572, button);
    Push(plat::WindowEventKind::MouseUp, 100, 572, button);
  }
  Push(plat::WindowEventKind::Wheel, 100, 572, 0, -120);
  Push(plat::WindowEventKind::MouseDown, 1700, 40, 1);
  Push(plat::WindowEventKind::MouseUp, 1700, 40, 1);
  EXPECT_TRUE(Drain().empty());
  // A press in the border and its release on the picture: no half click.
  Push(plat::WindowEventKind::MouseDown, 100, 572, 1);
  Push(plat::WindowEventKind::MouseMove, 322, 572);
  Push(plat::WindowEventKind::MouseUp, 322, 572, 1);
  EXPECT_EQ(Drain(), std::vector<std::string>{"move 1,256"});
  EXPECT_FALSE(plat::SdlSystemCursorShown());
  // Leaving the window itself takes the cursor too.
  Push(plat::WindowEventKind::MouseLeave, 0, 0);
  EXPECT_EQ(Drain(), std::vector<std::string>{"leave"});
}

TEST_F(SdlPointer, ADragLeavingThePictureIsFollowedAlongItsEdgeToItsRelease) {
  Resize(1920, 1080);
  Push(plat::WindowEventKind::MouseMove, 400, 400);
  Push(plat::WindowEventKind::MouseDown, 400, 400, 0);
  Push(plat::WindowEventKind::MouseMove, 200, 300);
  Push(plat::WindowEventKind::MouseMove, 200, 2000);
  Push(plat::WindowEventKind::MouseUp, 200, 2000, 0);
  const std::vector<std::string> want = {"move 40,170", "down0 40,170", "move 0,120",
                                         "move 0,479",  "up0 0,479",    "leave"};
  EXPECT_EQ(Drain(), want);
  EXPECT_TRUE(plat::SdlSystemCursorShown());
}

TEST_F(SdlPointer, AResizeUnderAStillPointerFindsItOnThePictureAgain) {
  Resize(1280, 960);
  plat::SdlWarpPointer(640, 512);
  Drain();
  // The window grows around the pointer; the picture moves under it.
  ASSERT_TRUE(plat::SdlSetWindowSize(1920, 1080));
  EXPECT_EQ(Drain(), std::vector<std::string>{"move 160,226"});
}

// The dummy driver's pointer is nowhere over the window as it opens: the
// game learns at once that it is off the picture, so that it draws no cursor
// of its own, and the system's shows.
TEST_F(SdlPointer, AWindowOpeningWithThePointerElsewhereTellsTheGameAtOnce) {
  EXPECT_EQ(opened_, std::vector<std::string>{"leave"});
  EXPECT_TRUE(plat::SdlSystemCursorShown());
}

// On a high-density display the window has more pixels than points, and
// on a desktop of another depth each pixel takes 2 or 3 bytes. The picture
// is laid out and drawn in the pixels the window is drawn into, and every
// pointer position finds it there: a window of 1000 x 700 points over
// 1500 x 1050 pixels shows the picture at scale 2, at pixel 110, 45, and
// the pixel drawn under each pointer position is the picture pixel the
// game is told of, or black off the picture.
TEST_F(SdlPointer, TheWindowsPixelsPlaceThePictureForTheDrawingAndThePointerAlike) {
  ASSERT_EQ(plat::DisplayPixelFormat(), plat::PixelFormat::Rgb565);
  auto frame = plat::CreateDisplaySurface(640, 480);
  ASSERT_TRUE(frame);
  uint16_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(frame->Lock(&px, &pitch));
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      px[y * (pitch / 2) + x] = static_cast<uint16_t>((static_cast<uint32_t>(y * 640 + x) * 2654435761u) >> 16);
  frame->Unlock();
  ASSERT_TRUE(plat::PresentFrame(*frame, {}));
  // A picture pixel as the window shows it, each channel widened to 8 bits.
  const auto shownAs = [&](int x, int y) {
    const uint32_t p = frame->Pixels()[static_cast<size_t>(y) * 640 + x];
    const uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
  };
  // Each row: a window point, what the game is told of it, and the picture
  // pixel drawn under it (-1: black).
  const struct {
    int wx, wy;
    const char* told;
    int x, y;
  } cases[] = {
      {500, 350, "move 320,240", 320, 240},
      {200, 100, "move 95,52", 95, 52},
      {925, 669, "move 639,479", 639, 479},
      {926, 400, "move 639,277", 639, 277},
      {74, 30, "move 0,0", 0, 0},
      {73, 30, "move 0,0", 0, 0},
      {72, 30, "leave", -1, -1},
      {60, 20, "", -1, -1},
      {927, 400, "", -1, -1},
      {500, 350, "move 320,240", 320, 240},
  };
  for (int bytes : {4, 3, 2}) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a pixel");
    plat::SdlPretendWindowSurface(1500, 1050, bytes);
    // A 16-bit window keeps the frame's own bits of each channel; SDL widens
    // them back to 8 in its own way.
    const uint32_t kept = bytes == 2 ? 0xF8FCF8u : 0xFFFFFFu;
    Resize(1000, 700);
    const plat::PixelRect shown = plat::SdlFrames().lastPicture;
    EXPECT_EQ((std::vector<int>{shown.top, shown.left, shown.bottom, shown.right}),
              (std::vector<int>{45, 110, 1005, 1390}));
    for (const auto& c : cases) {
      Push(plat::WindowEventKind::MouseMove, c.wx, c.wy);
      EXPECT_EQ(Drain(), *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{})
          << c.wx << "," << c.wy;
      // The window pixel under the point's middle: 1.5 pixels a point.
      const int wx = (2 * c.wx + 1) * 3 / 4, wy = (2 * c.wy + 1) * 3 / 4;
      const std::vector<uint32_t> row = plat::SdlWindowRow(wy);
      ASSERT_EQ(row.size(), 1500u);
      EXPECT_EQ(row[static_cast<size_t>(wx)] & kept, (c.x >= 0 ? shownAs(c.x, c.y) : 0u) & kept) << c.wx << "," << c.wy;
    }
  }
}
