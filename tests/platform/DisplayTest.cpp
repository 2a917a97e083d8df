#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/PictureFit.h"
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

// A screen of 15 bits a pixel (RGB555) or more shows the picture's colours;
// a palette screen, of few bits or of no pixel format the system names (0),
// is refused in words that say what the player must change.
TEST(Display, AScreenOfTooFewColoursIsRefusedInWords) {
  const std::string needs = "; the game needs the screen set to 16-bit colour or more";
  const struct {
    int bits;
    std::string refusal;
  } cases[] = {{0, "the screen shows its colours in a form the game cannot draw in (a palette)" + needs},
               {1, "the screen shows 1-bit colour" + needs},
               {4, "the screen shows 4-bit colour" + needs},
               {8, "the screen shows 8-bit colour" + needs},
               {15, ""},
               {16, ""},
               {24, ""},
               {32, ""}};
  for (const auto& c : cases) EXPECT_EQ(plat::ScreenDepthRefusal(c.bits), c.refusal) << c.bits;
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

namespace {
// The SDL back end's window and display on the dummy video driver, and what
// the window shows: its own pixels read back and compared with the frame's.
struct SdlBackend : testing::Test {
  void SetUp() override {
    ASSERT_TRUE(window_.Opened()) << window_.Error();
    Drain();
  }
  void TearDown() override {
    plat::SdlHideWindow(false);
    plat::RequestPixelFormat(plat::PixelFormat::Rgb565);
  }

  SdlDummyWindow window_{SdlDummyWindow::Display::With};

  static void Drain() {
    plat::WindowEvent e;
    while (plat::PollWindowEvent(&e)) {
    }
  }
  static void Paint(plat::DisplaySurface& s, int top, int bottom, uint16_t colour) {
    uint16_t* px = nullptr;
    int pitch = 0;
    ASSERT_TRUE(s.Lock(&px, &pitch));
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < s.Width(); ++x) px[static_cast<size_t>(y) * (pitch / 2) + x] = colour;
    s.Unlock();
  }
  // Columns left to right - 1 of row y in a colour of their own each, with
  // all three channels varying, so that a pixel shown at the wrong column or
  // with its channels mixed up does not match.
  static void PaintPattern(plat::DisplaySurface& s, int y, int left, int right, uint32_t seed) {
    uint16_t* px = nullptr;
    int pitch = 0;
    ASSERT_TRUE(s.Lock(&px, &pitch));
    const uint16_t mask = plat::DisplayPixelFormat() == plat::PixelFormat::Rgb555 ? 0x7FFF : 0xFFFF;
    for (int x = left; x < right; ++x)
      px[static_cast<size_t>(y) * (pitch / 2) + x] =
          static_cast<uint16_t>(((static_cast<uint32_t>(x) + seed) * 2654435761u >> 13) & mask);
    s.Unlock();
  }
  static std::vector<uint64_t> Since(const plat::SdlFrameCounters& from) {
    const plat::SdlFrameCounters now = plat::SdlFrames();
    return {now.presents - from.presents, now.rowsUploaded - from.rowsUploaded};
  }
  static std::vector<int> Sides(const plat::PixelRect& r) { return {r.top, r.left, r.bottom, r.right}; }
  // A frame pixel as the window shows it: each channel widened to 8 bits.
  static uint32_t Widened(uint16_t p) {
    const bool rgb555 = plat::DisplayPixelFormat() == plat::PixelFormat::Rgb555;
    const uint32_t r = rgb555 ? (p >> 10) & 0x1F : p >> 11, g = rgb555 ? (p >> 5) & 0x1F : (p >> 5) & 0x3F,
                   b = p & 0x1F;
    const uint32_t g8 = rgb555 ? (g << 3) | (g >> 2) : (g << 2) | (g >> 4);
    return (((r << 3) | (r >> 2)) << 16) | (g8 << 8) | ((b << 3) | (b >> 2));
  }
  // Every window pixel of the rows that show frame row y in a window of
  // width x height: the frame pixel the pointer finds under it, or black in
  // the borders.
  static testing::AssertionResult ShowsRow(const plat::DisplaySurface& frame, int y, int width, int height) {
    const plat::PictureFit fit = plat::FitPicture(width, height, frame.Width(), frame.Height());
    const int first = plat::PictureEdgeInWindow(fit.y, fit.height, fit.pictureHeight, y);
    const int end = plat::PictureEdgeInWindow(fit.y, fit.height, fit.pictureHeight, y + 1);
    if (end <= first) return testing::AssertionFailure() << "row " << y << " covers no window row";
    int wrong = 0;
    std::string firstWrong;
    for (int wy = first; wy < end; ++wy) {
      const std::vector<uint32_t> shown = plat::SdlWindowRow(wy);
      if (static_cast<int>(shown.size()) != width)
        return testing::AssertionFailure() << "window row " << wy << " has " << shown.size() << " pixels";
      for (int wx = 0; wx < width; ++wx) {
        int32_t px = 0, py = 0;
        const bool on = plat::WindowToPicture(fit, wx, wy, &px, &py);
        if (on && py != y) return testing::AssertionFailure() << "window row " << wy << " shows frame row " << py;
        const uint32_t want = on ? Widened(frame.Pixels()[static_cast<size_t>(py) * frame.Width() + px]) : 0;
        if (shown[static_cast<size_t>(wx)] == want) continue;
        if (wrong++ == 0)
          firstWrong = "window " + std::to_string(wx) + "," + std::to_string(wy) + ": " +
                       std::to_string(shown[static_cast<size_t>(wx)]) + " for " + std::to_string(want);
      }
    }
    if (wrong) return testing::AssertionFailure() << wrong << " pixels wrong, first " << firstWrong;
    return testing::AssertionSuccess();
  }
};
}  // namespace

TEST_F(SdlBackend, OpensPresentsAndClosesOnTheDummyDriver) {
  EXPECT_FALSE(plat::MainWindowFullScreen());
  EXPECT_EQ(plat::DisplayPixelFormat(), plat::PixelFormat::Rgb565);
  auto frame = plat::CreateDisplaySurface(640, 480);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(plat::PresentFrame(*frame, {{0, 0, 10, 10}}));
  Drain();
}

// Standing still, the game hands the display frames that change nothing,
// and takes the cursor off and puts it back at one place: the window is
// drawn again only when a pixel of it changed, and only the rows that
// changed are drawn, at their place and in their colours.
TEST_F(SdlBackend, OnlyChangedRowsReachTheWindow) {
  auto frame = plat::CreateDisplaySurface(640, 480);
  auto cursor = plat::CreateDisplaySurface(32, 32);
  ASSERT_TRUE(frame && cursor);
  Paint(*frame, 100, 110, 0x1234);
  Paint(*cursor, 0, 32, 0xFFFF);
  plat::SdlFrameCounters start = plat::SdlFrames();
  ASSERT_TRUE(plat::PresentFrame(*frame, {}));
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{1, 10})) << "the first frame";
  EXPECT_TRUE(ShowsRow(*frame, 100, 640, 480));
  EXPECT_TRUE(ShowsRow(*frame, 109, 640, 480));
  start = plat::SdlFrames();
  ASSERT_TRUE(plat::PresentFrame(*frame, {}));
  ASSERT_TRUE(plat::PresentFrame(*frame, {{0, 0, 240, 640}, {240, 0, 480, 640}}));
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{0, 0})) << "the same frame again";
  PaintPattern(*frame, 200, 0, 640, 7);
  start = plat::SdlFrames();
  ASSERT_TRUE(plat::PresentFrame(*frame, {}));
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{1, 1})) << "one row changed";
  EXPECT_TRUE(ShowsRow(*frame, 200, 640, 480));
  EXPECT_EQ(Sides(plat::SdlFrames().lastArea), (std::vector<int>{200, 0, 201, 640}));
  // Two rows apart, part of each: one drawing, both parts on the screen.
  PaintPattern(*frame, 250, 20, 30, 8);
  PaintPattern(*frame, 260, 600, 610, 9);
  start = plat::SdlFrames();
  ASSERT_TRUE(plat::PresentFrame(*frame, {}));
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{1, 2})) << "two rows apart";
  EXPECT_TRUE(ShowsRow(*frame, 250, 640, 480));
  EXPECT_TRUE(ShowsRow(*frame, 260, 640, 480));
  EXPECT_EQ(Sides(plat::SdlFrames().lastArea), (std::vector<int>{250, 20, 261, 610}));
  // The cursor put on and taken off again within one frame's showing.
  start = plat::SdlFrames();
  plat::BeginFrameShow();
  ASSERT_TRUE(plat::ShowSurfaceBlock(*cursor, {0, 0, 32, 32}, 300, 300));
  ASSERT_TRUE(plat::PresentFrame(*frame, {{300, 300, 332, 332}}));
  plat::EndFrameShow();
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{0, 0})) << "the cursor on and off";
  // The cursor left on: one drawing, its rows only, and the window shows it
  // over the frame.
  start = plat::SdlFrames();
  ASSERT_TRUE(plat::ShowSurfaceBlock(*cursor, {0, 0, 32, 32}, 300, 300));
  Drain();
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{1, 32})) << "the cursor on";
  EXPECT_EQ(Sides(plat::SdlFrames().lastArea), (std::vector<int>{300, 300, 332, 332}));
  std::vector<uint32_t> shown = plat::SdlWindowRow(310);
  ASSERT_EQ(shown.size(), 640u);
  EXPECT_EQ(shown[299], 0u);
  EXPECT_EQ(shown[300], 0xFFFFFFu);
  EXPECT_EQ(shown[331], 0xFFFFFFu);
  EXPECT_EQ(shown[332], 0u);
}

// In a window of any size a changed row is drawn at the size it is shown
// at, centred between black borders, in the frame's format widened to the
// window's; each window pixel shows the frame pixel the pointer finds under
// it. A new size draws the whole picture again at its new place.
TEST_F(SdlBackend, EachChangedRowIsShownAtItsPlaceAtEveryWindowSize) {
  const struct {
    int width, height;
    plat::PixelFormat format;
  } cases[] = {
      {1280, 960, plat::PixelFormat::Rgb555},  {1920, 1080, plat::PixelFormat::Rgb565},
      {1000, 700, plat::PixelFormat::Rgb565},  {2000, 1500, plat::PixelFormat::Rgb555},
      {1920, 1080, plat::PixelFormat::Rgb555}, {640, 480, plat::PixelFormat::Rgb565},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                 (c.format == plat::PixelFormat::Rgb555 ? " 555" : " 565"));
    if (plat::DisplayPixelFormat() != c.format) {
      plat::CloseDisplay();
      plat::RequestPixelFormat(c.format);
      std::string error;
      ASSERT_TRUE(plat::OpenDisplay(640, 480, &error)) << error;
    }
    auto frame = plat::CreateDisplaySurface(640, 480);
    ASSERT_TRUE(frame);
    PaintPattern(*frame, 37, 0, 640, 11);
    ASSERT_TRUE(plat::PresentFrame(*frame, {}));
    ASSERT_TRUE(plat::SdlSetWindowSize(c.width, c.height));
    plat::SdlFrameCounters start = plat::SdlFrames();
    Drain();
    EXPECT_EQ(Since(start), (std::vector<uint64_t>{1, 480})) << "the new size";
    EXPECT_EQ(Sides(plat::SdlFrames().lastArea), (std::vector<int>{0, 0, c.height, c.width}));
    EXPECT_TRUE(ShowsRow(*frame, 37, c.width, c.height));
    EXPECT_TRUE(ShowsRow(*frame, 0, c.width, c.height));
    PaintPattern(*frame, 411, 5, 600, 23);
    start = plat::SdlFrames();
    ASSERT_TRUE(plat::PresentFrame(*frame, {}));
    EXPECT_EQ(Since(start), (std::vector<uint64_t>{1, 1})) << "one row";
    EXPECT_TRUE(ShowsRow(*frame, 411, c.width, c.height));
    EXPECT_TRUE(ShowsRow(*frame, 412, c.width, c.height));
    // Only that row's changed part goes to the screen.
    const plat::PictureFit fit = plat::FitPicture(c.width, c.height, 640, 480);
    const auto x = [&](int p) { return plat::PictureEdgeInWindow(fit.x, fit.width, 640, p); };
    const auto y = [&](int p) { return plat::PictureEdgeInWindow(fit.y, fit.height, 480, p); };
    EXPECT_EQ(Sides(plat::SdlFrames().lastArea), (std::vector<int>{y(411), x(5), y(412), x(600)}));
    // The row above the picture's top, in the border, stays black.
    if (fit.y > 0) {
      EXPECT_EQ(plat::SdlWindowRow(fit.y - 1), std::vector<uint32_t>(static_cast<size_t>(c.width), 0));
    }
  }
}

// Nobody sees a minimised or hidden window: the frames given meanwhile draw
// nothing, and the window is drawn whole, as the frame is then, as soon as
// it shows again.
TEST_F(SdlBackend, AHiddenWindowPresentsNothingAndShowsTheWholePictureWhenBack) {
  ASSERT_TRUE(plat::SdlSetWindowSize(1280, 960));
  Drain();
  auto frame = plat::CreateDisplaySurface(640, 480);
  auto cursor = plat::CreateDisplaySurface(32, 32);
  ASSERT_TRUE(frame && cursor);
  Paint(*cursor, 0, 32, 0xFFFF);
  ASSERT_TRUE(plat::SdlHideWindow(true));
  Drain();
  plat::SdlFrameCounters start = plat::SdlFrames();
  for (int i = 0; i < 3; ++i) {
    PaintPattern(*frame, 50 + i, 0, 640, 3 + i);
    ASSERT_TRUE(plat::PresentFrame(*frame, {}));
    Drain();
  }
  ASSERT_TRUE(plat::ShowSurfaceBlock(*cursor, {0, 0, 32, 32}, 100, 40));
  Drain();
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{0, 0})) << "while hidden";
  ASSERT_TRUE(plat::SdlHideWindow(false));
  start = plat::SdlFrames();
  Drain();
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{1, 480})) << "shown again";
  EXPECT_EQ(Sides(plat::SdlFrames().lastArea), (std::vector<int>{0, 0, 960, 1280}));
  ASSERT_TRUE(plat::ReadFrontPixels({0, 0, 480, 640}, *frame, 0, 0));  // with the cursor over it
  for (int row : {40, 50, 51, 52, 71, 300}) EXPECT_TRUE(ShowsRow(*frame, row, 1280, 960)) << "row " << row;
  start = plat::SdlFrames();
  Drain();
  ASSERT_TRUE(plat::PresentFrame(*frame, {}));
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{0, 0})) << "nothing new";
}

// A put of the drawn areas on the screen that the system refused leaves the
// screen as it was: the next pass draws and puts the whole window, though
// the frame has not changed since.
TEST_F(SdlBackend, AFailedPutOnTheScreenPutsTheWholeWindowAtTheNextPass) {
  ASSERT_TRUE(plat::SdlSetWindowSize(1280, 960));
  Drain();
  auto frame = plat::CreateDisplaySurface(640, 480);
  ASSERT_TRUE(frame);
  PaintPattern(*frame, 120, 0, 640, 4);
  plat::SdlFailWindowPuts(1);
  plat::SdlFrameCounters start = plat::SdlFrames();
  ASSERT_TRUE(plat::PresentFrame(*frame, {}));
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{0, 1})) << "drawn, not put";
  start = plat::SdlFrames();
  Drain();
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{1, 480})) << "the next pass";
  EXPECT_EQ(Sides(plat::SdlFrames().lastArea), (std::vector<int>{0, 0, 960, 1280}));
  EXPECT_TRUE(ShowsRow(*frame, 120, 1280, 960));
  start = plat::SdlFrames();
  Drain();
  EXPECT_EQ(Since(start), (std::vector<uint64_t>{0, 0})) << "put once";
}

TEST(Window, ScanCodeTable) {
  // Extended keys carry 0x80; modifier-free keys map to their set-1 codes.
  EXPECT_EQ(plat::ScanCodeOfSdl(41 /* escape */), 0x01);
  EXPECT_EQ(plat::ScanCodeOfSdl(82 /* up */), 0xC8);
  EXPECT_EQ(plat::ScanCodeOfSdl(88 /* keypad enter */), 0x9C);
  EXPECT_EQ(plat::ScanCodeOfSdl(4 /* a */), 0x1E);
  EXPECT_EQ(plat::ScanCodeOfSdl(0), 0);
}
