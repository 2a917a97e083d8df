#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "support/SdlDummyWindow.h"

namespace {
struct HeadlessDisplay : testing::Test {
  void SetUp() override { ASSERT_TRUE(plat::OpenDisplay(8, 4, nullptr)); }
  void TearDown() override { plat::CloseDisplay(); }

  // A surface whose pixels count up from first, row after row.
  static std::unique_ptr<plat::DisplaySurface> Numbered(int width, int height, uint16_t first) {
    auto surface = plat::CreateDisplaySurface(width, height);
    uint16_t* px;
    int pitch;
    if (!surface || !surface->Lock(&px, &pitch)) return nullptr;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) px[y * (pitch / 2) + x] = static_cast<uint16_t>(first + y * width + x);
    surface->Unlock();
    return surface;
  }
};
}  // namespace

TEST_F(HeadlessDisplay, PresentCopiesOnlyTheGivenRectangles) {
  auto frame = plat::CreateDisplaySurface(8, 4);
  ASSERT_TRUE(frame);
  uint16_t* px;
  int pitch;
  ASSERT_TRUE(frame->Lock(&px, &pitch));
  EXPECT_EQ(pitch, 16);
  for (int i = 0; i < 32; ++i) px[i] = static_cast<uint16_t>(i + 1);
  frame->Unlock();
  ASSERT_TRUE(plat::PresentFrame(*frame, {{1, 2, 3, 4}}));
  const auto& front = plat::HeadlessFrontBuffer();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      bool inside = y >= 1 && y < 3 && x >= 2 && x < 4;
      EXPECT_EQ(front[y * 8 + x], inside ? y * 8 + x + 1 : 0) << y << "," << x;
    }
  ASSERT_TRUE(plat::PresentFrame(*frame, {{-5, -5, 100, 100}}));  // clipped
  EXPECT_EQ(front[31], 32);
  EXPECT_EQ(plat::HeadlessPresentCount(), 2u);
}

// A band of whole rows goes over in one piece when the frame is as wide as
// the display; a wider or narrower frame still lands row by row at its place.
TEST_F(HeadlessDisplay, PresentOfWholeRowsTakesThoseRowsOnlyAtAnyFrameWidth) {
  const auto& front = plat::HeadlessFrontBuffer();
  for (int width : {8, 11, 5}) {
    auto blank = plat::CreateDisplaySurface(8, 4);
    ASSERT_TRUE(blank);
    ASSERT_TRUE(plat::PresentFrame(*blank, {}));
    auto frame = Numbered(width, 4, 0x100);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(plat::PresentFrame(*frame, {{1, 0, 3, width}}));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool inside = y >= 1 && y < 3 && x < width;
        EXPECT_EQ(front[y * 8 + x], inside ? 0x100 + y * width + x : 0) << width << ": " << y << "," << x;
      }
  }
}

TEST_F(HeadlessDisplay, ShowSurfaceBlockPutsABlockElsewhereClipped) {
  auto block = Numbered(3, 2, 0x100);
  ASSERT_TRUE(block);
  const auto& front = plat::HeadlessFrontBuffer();
  const uint64_t presents = plat::HeadlessPresentCount();
  // Columns 1-2 of the block at the display's top-left corner...
  ASSERT_TRUE(plat::ShowSurfaceBlock(*block, {0, 1, 2, 3}, 0, 0));
  EXPECT_EQ(front[0], 0x101);
  EXPECT_EQ(front[1], 0x102);
  EXPECT_EQ(front[8], 0x104);
  EXPECT_EQ(front[2], 0);
  // ...and the whole block hanging over the bottom-right and top-left edges.
  ASSERT_TRUE(plat::ShowSurfaceBlock(*block, {0, 0, 2, 3}, 6, 3));
  EXPECT_EQ(front[3 * 8 + 6], 0x100);
  EXPECT_EQ(front[3 * 8 + 7], 0x101);
  ASSERT_TRUE(plat::ShowSurfaceBlock(*block, {0, 0, 2, 3}, -2, -1));
  EXPECT_EQ(front[0], 0x105);
  // A source rectangle beyond the block is cut to it.
  ASSERT_TRUE(plat::ShowSurfaceBlock(*block, {-1, -1, 9, 9}, 4, 0));
  EXPECT_EQ(front[4], 0);
  EXPECT_EQ(front[8 + 5], 0x100);
  EXPECT_EQ(plat::HeadlessPresentCount(), presents);
}

// Reading the shown frame back into a surface takes the part inside both,
// wherever the rectangle and the place in the surface hang over their edges.
TEST_F(HeadlessDisplay, ReadFrontPixelsTakesThePartInsideFrameAndSurface) {
  auto frame = Numbered(8, 4, 0x100);
  ASSERT_TRUE(frame);
  ASSERT_TRUE(plat::PresentFrame(*frame, {{0, 0, 4, 8}}));
  struct Case {
    plat::PixelRect rect;
    int destX, destY;
  };
  const Case cases[] = {
      {{0, 0, 4, 8}, 0, 0},   {{1, 2, 3, 5}, 1, 0},     {{-2, -3, 2, 3}, 0, 0}, {{2, 5, 9, 12}, 2, 1},
      {{0, 0, 4, 8}, -3, -1}, {{0, 0, 4, 8}, 3, 2},     {{1, 1, 3, 7}, 6, 0},   {{0, 0, 4, 8}, 9, 0},
      {{3, 6, 1, 2}, 0, 0},   {{-9, -9, -1, -1}, 0, 0}, {{0, 0, 4, 8}, 0, -4},
  };
  for (const Case& c : cases) {
    auto dest = plat::CreateDisplaySurface(6, 3);
    ASSERT_TRUE(dest);
    ASSERT_TRUE(plat::ReadFrontPixels(c.rect, *dest, c.destX, c.destY));
    const uint16_t* got = dest->Pixels();
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x) {
        const int fy = y - c.destY + c.rect.top, fx = x - c.destX + c.rect.left;
        const bool inside = fy >= c.rect.top && fy < c.rect.bottom && fx >= c.rect.left && fx < c.rect.right &&
                            fy >= 0 && fy < 4 && fx >= 0 && fx < 8;
        EXPECT_EQ(got[y * 6 + x], inside ? 0x100 + fy * 8 + fx : 0)
            << c.rect.top << "," << c.rect.left << " at " << c.destX << "," << c.destY << ": " << y << "," << x;
      }
  }
}

TEST_F(HeadlessDisplay, InjectedFailures) {
  plat::HeadlessFailSurfaceCreation(1);
  EXPECT_FALSE(plat::CreateDisplaySurface(8, 4));
  auto s = plat::CreateDisplaySurface(8, 4);
  ASSERT_TRUE(s);
  plat::HeadlessFailLocks(1);
  uint16_t* px;
  int pitch;
  EXPECT_FALSE(s->Lock(&px, &pitch));
  EXPECT_TRUE(s->Lock(&px, &pitch));
  EXPECT_FALSE(s->Lock(&px, &pitch));  // already locked
  s->Unlock();
  plat::HeadlessLosePrimary(1);
  EXPECT_FALSE(plat::PresentFrame(*s, {}));
  EXPECT_TRUE(plat::PresentFrame(*s, {}));
}

TEST(Window, ScriptedEventsComeBackInOrder) {
  plat::WindowEvent a;
  a.kind = plat::WindowEventKind::KeyDown;
  a.scan = 0x1C;
  plat::WindowEvent b;
  b.kind = plat::WindowEventKind::Quit;
  plat::PushScriptedEvent(a);
  plat::PushScriptedEvent(b);
  plat::WindowEvent e;
  ASSERT_TRUE(plat::PollWindowEvent(&e));
  EXPECT_EQ(e.kind, plat::WindowEventKind::KeyDown);
  EXPECT_EQ(e.scan, 0x1C);
  ASSERT_TRUE(plat::PollWindowEvent(&e));
  EXPECT_EQ(e.kind, plat::WindowEventKind::Quit);
  EXPECT_FALSE(plat::PollWindowEvent(&e));
}

// The SDL back end runs under the dummy video driver so that it is built and
// exercised without a screen.
TEST(Window, TheSystemCursorIsCountedAndTheHeadlessBackEndRecordsIt) {
  const int32_t start = plat::HeadlessSystemCursorCount();
  const uint64_t changes = plat::HeadlessSystemCursorChanges();
  EXPECT_EQ(plat::ShowSystemCursor(false), start - 1);
  EXPECT_EQ(plat::ShowSystemCursor(false), start - 2);
  // A show undoes only its own hide.
  EXPECT_EQ(plat::ShowSystemCursor(true), start - 1);
  EXPECT_EQ(plat::HeadlessSystemCursorCount(), start - 1);
  EXPECT_EQ(plat::ShowSystemCursor(true), start);
  EXPECT_EQ(plat::HeadlessSystemCursorChanges(), changes + 4);
}

TEST(SdlBackend, OpensPresentsAndClosesOnTheDummyDriver) {
  SdlDummyWindow window(SdlDummyWindow::Display::With);
  ASSERT_TRUE(window.Opened()) << window.Error();
  EXPECT_FALSE(plat::MainWindowFullScreen());
  EXPECT_EQ(plat::DisplayPixelFormat(), plat::PixelFormat::Rgb565);
  auto frame = plat::CreateDisplaySurface(640, 480);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(plat::PresentFrame(*frame, {{0, 0, 10, 10}}));
  plat::WindowEvent e;
  while (plat::PollWindowEvent(&e)) {
  }
}

// Standing still, the game hands the display frames that change nothing,
// and takes the cursor off and puts it back at one place: the window is
// drawn again only when a pixel of it changed, and only the rows that
// changed go to its texture.
TEST(SdlBackend, OnlyChangedRowsReachTheWindow) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  plat::ForceWindowed(true);
  plat::SelectBackend(plat::Backend::Sdl);
  std::string error;
  ASSERT_TRUE(plat::OpenMainWindow({}, &error)) << error;
  ASSERT_TRUE(plat::OpenDisplay(640, 480, &error)) << error;
  plat::WindowEvent e;
  while (plat::PollWindowEvent(&e)) {
  }
  const auto paint = [](plat::DisplaySurface& s, int top, int bottom, uint16_t colour) {
    uint16_t* px = nullptr;
    int pitch = 0;
    ASSERT_TRUE(s.Lock(&px, &pitch));
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < s.Width(); ++x) px[static_cast<size_t>(y) * (pitch / 2) + x] = colour;
    s.Unlock();
  };
  const auto since = [](const plat::SdlFrameCounters& from) {
    const plat::SdlFrameCounters now = plat::SdlFrames();
    return std::vector<uint64_t>{now.presents - from.presents, now.rowsUploaded - from.rowsUploaded};
  };
  auto frame = plat::CreateDisplaySurface(640, 480);
  auto cursor = plat::CreateDisplaySurface(32, 32);
  ASSERT_TRUE(frame && cursor);
  paint(*frame, 100, 110, 0x1234);
  paint(*cursor, 0, 32, 0xFFFF);
  plat::SdlFrameCounters start = plat::SdlFrames();
  ASSERT_TRUE(plat::PresentFrame(*frame, {}));
  EXPECT_EQ(since(start), (std::vector<uint64_t>{1, 10})) << "the first frame";
  start = plat::SdlFrames();
  ASSERT_TRUE(plat::PresentFrame(*frame, {}));
  ASSERT_TRUE(plat::PresentFrame(*frame, {{0, 0, 240, 640}, {240, 0, 480, 640}}));
  EXPECT_EQ(since(start), (std::vector<uint64_t>{0, 0})) << "the same frame again";
  paint(*frame, 200, 201, 0x4321);
  start = plat::SdlFrames();
  ASSERT_TRUE(plat::PresentFrame(*frame, {}));
  EXPECT_EQ(since(start), (std::vector<uint64_t>{1, 1})) << "one row changed";
  // The cursor put on and taken off again within one frame's showing.
  start = plat::SdlFrames();
  plat::BeginFrameShow();
  ASSERT_TRUE(plat::ShowSurfaceBlock(*cursor, {0, 0, 32, 32}, 300, 300));
  ASSERT_TRUE(plat::PresentFrame(*frame, {{300, 300, 332, 332}}));
  plat::EndFrameShow();
  EXPECT_EQ(since(start), (std::vector<uint64_t>{0, 0})) << "the cursor on and off";
  // The cursor left on: one drawing, its rows only.
  start = plat::SdlFrames();
  ASSERT_TRUE(plat::ShowSurfaceBlock(*cursor, {0, 0, 32, 32}, 300, 300));
  while (plat::PollWindowEvent(&e)) {
  }
  EXPECT_EQ(since(start), (std::vector<uint64_t>{1, 32})) << "the cursor on";
  plat::CloseDisplay();
  plat::CloseMainWindow();
  plat::ForceWindowed(false);
  plat::SelectBackend(plat::Backend::Headless);
}

TEST(Window, ScanCodeTable) {
  // Extended keys carry 0x80; modifier-free keys map to their set-1 codes.
  EXPECT_EQ(plat::ScanCodeOfSdl(41 /* escape */), 0x01);
  EXPECT_EQ(plat::ScanCodeOfSdl(82 /* up */), 0xC8);
  EXPECT_EQ(plat::ScanCodeOfSdl(88 /* keypad enter */), 0x9C);
  EXPECT_EQ(plat::ScanCodeOfSdl(4 /* a */), 0x1E);
  EXPECT_EQ(plat::ScanCodeOfSdl(0), 0);
}
