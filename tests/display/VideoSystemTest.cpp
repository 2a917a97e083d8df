#include "display/VideoSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Error.h"
#include "display/BitBlt.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawCanvas.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "support/SdlDummyWindow.h"

namespace {

struct VideoSystemTest : testing::Test {
  void SetUp() override { plat::HeadlessSetFormat(plat::PixelFormat::Rgb565, 16); }
  void TearDown() override {
    video.reset();
    plat::HeadlessSetFormat(plat::PixelFormat::Rgb565, 16);
    plat::HeadlessFailSurfaceCreation(0);
    plat::HeadlessFailLocks(0);
  }
  std::unique_ptr<VideoSystem> video = std::make_unique<VideoSystem>();
};

std::string ErrorText(Error* e) {
  std::string text = e->Text();
  delete e;
  return text;
}

}  // namespace

// The reported format decides the converter; a depth without a format is
// found by writing white through the screen surface.
TEST_F(VideoSystemTest, PixelFormatFromTheDisplayOrByDetection) {
  struct Case {
    plat::PixelFormat format;
    int depth;
    int32_t want;
    MakePixelFn pixel;
  };
  const Case cases[] = {
      {plat::PixelFormat::Rgb565, 16, 1, &MakePixel565},
      {plat::PixelFormat::Rgb555, 16, 2, &MakePixel555},
      {plat::PixelFormat::Rgb565, 8, 1, &MakePixel565},  // detected
      {plat::PixelFormat::Rgb555, 8, 2, &MakePixel555},  // detected
  };
  for (const Case& c : cases) {
    plat::HeadlessSetFormat(c.format, c.depth);
    video = std::make_unique<VideoSystem>();
    ASSERT_EQ(video->Init(640, 480, VideoSystem::kFullScreen), 0);
    EXPECT_EQ(VideoSystem::GetPixelFormat(), c.want);
    EXPECT_EQ(DirectDraw::GetInstance()->GetPixelFormat(), c.want);
    EXPECT_EQ(MakePixel, c.pixel);
    EXPECT_EQ(BlitPixelFormat, c.want);
    ASSERT_NE(HalfTable, nullptr);
    ASSERT_NE(MixTable6, nullptr);
    EXPECT_EQ(MixTable6[40 * 256 + 10], c.want == 1 ? 40 : 31);
    Canvas* screen = VideoSystem::GetScreenCanvas();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetKind(), Canvas::kSurface);
    EXPECT_EQ(screen->Width(), 640);
    int32_t pitch = 0;
    uint16_t* px = screen->Lock(&pitch);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 0);  // detection put the first pixel back
    screen->Unlock();
    EXPECT_EQ(video->Init(640, 480, 0), -1);  // once only
    EXPECT_EQ(VideoSystem::GetPixelFormat(), c.want);
  }
  video.reset();
  EXPECT_EQ(DirectDraw::GetInstance(), nullptr);
  EXPECT_EQ(HalfTable, nullptr);
  EXPECT_EQ(MixTable5, nullptr);
}

TEST_F(VideoSystemTest, OtherDepthsAreRefusedWithTheSystemsMessages) {
  plat::HeadlessSetFormat(plat::PixelFormat::Rgb32, 32);
  try {
    video->Init(640, 480, VideoSystem::kWindowed);
    FAIL() << "no error";
  } catch (Error* e) {
    EXPECT_NE(ErrorText(e).find("unsupported mode : only 16bpp is supported"), std::string::npos);
  }
  EXPECT_EQ(DirectDraw::GetInstance(), nullptr);
  EXPECT_EQ(ErrorContextDepth(), 0);

  DirectDraw dd;
  try {
    dd.Init(640, 480, 24, true, nullptr, true);
    FAIL() << "no error";
  } catch (Error* e) {
    EXPECT_NE(ErrorText(e).find("only 16bpp is supported"), std::string::npos);
  }
  EXPECT_FALSE(dd.IsInitialised());
}

// A display that cannot open ends start-up with the reason in words in the
// error's text, beside the display's code: here the SDL back end without a
// window to draw in.
TEST_F(VideoSystemTest, ADisplayThatCannotOpenIsToldWithItsReason) {
  plat::SelectBackend(plat::Backend::Sdl);
  std::string text;
  try {
    video->Init(640, 480, VideoSystem::kWindowedBlit);
  } catch (Error* e) {
    text = ErrorText(e);
  }
  plat::SelectBackend(plat::Backend::Headless);
  EXPECT_NE(text.find("::Create DD: no window to draw in\n"), std::string::npos) << text;
  EXPECT_NE(text.find("DirectDrawError: 0x80004005"), std::string::npos) << text;
  EXPECT_EQ(DirectDraw::GetInstance(), nullptr);
  EXPECT_EQ(ErrorContextDepth(), 0);
}

// The screen surface is asked for a bounded number of times; a device that
// never gives one is an error, not a hang.
TEST_F(VideoSystemTest, SurfaceCreationRetriesAFewTimesOnly) {
  plat::HeadlessFailSurfaceCreation(DirectDraw::kSurfaceTries - 1);
  ASSERT_EQ(video->Init(64, 48, VideoSystem::kFullScreen), 0);
  EXPECT_NE(VideoSystem::GetScreenCanvas(), nullptr);
  video = std::make_unique<VideoSystem>();
  plat::HeadlessFailSurfaceCreation(DirectDraw::kSurfaceTries);
  EXPECT_THROW(
      {
        try {
          video->Init(64, 48, VideoSystem::kFullScreen);
        } catch (Error* e) {
          delete e;
          throw 1;
        }
      },
      int);
  EXPECT_EQ(DirectDraw::GetInstance(), nullptr);
}

TEST_F(VideoSystemTest, PresentShowsAKnownFrameOnlyWhenActive) {
  ASSERT_EQ(video->Init(200, 330, VideoSystem::kFullScreen), 0);
  Canvas* screen = VideoSystem::GetScreenCanvas();
  int32_t pitch = 0;
  uint16_t* px = screen->Lock(&pitch);
  ASSERT_NE(px, nullptr);
  for (int y = 0; y < 330; ++y)
    for (int x = 0; x < 200; ++x) px[y * (pitch / 2) + x] = static_cast<uint16_t>(y * 7 + x * 13 + 1);
  screen->EndDraw();

  const uint64_t before = plat::HeadlessPresentCount();
  video->Present();  // inactive: nothing
  EXPECT_EQ(plat::HeadlessPresentCount(), before);
  video->SetActive(true);
  video->Present();
  EXPECT_GT(plat::HeadlessPresentCount(), before);
  const auto& front = plat::HeadlessFrontBuffer();
  for (int y = 0; y < 330; y += 11)
    for (int x = 0; x < 200; x += 3) ASSERT_EQ(front[y * 200 + x], static_cast<uint16_t>(y * 7 + x * 13 + 1));
  ASSERT_EQ(front[329 * 200 + 199], static_cast<uint16_t>(329 * 7 + 199 * 13 + 1));

  // A lost display that cannot be restored skips the frame; the next one
  // shows it.
  px = screen->Lock(&pitch);
  px[0] = 0xBEEF;
  screen->EndDraw();
  plat::HeadlessLosePrimary(1);
  video->Present();
  EXPECT_NE(front[0], 0xBEEF);
  video->Present();
  EXPECT_EQ(front[0], 0xBEEF);

  // Full screen: deactivating stops presentation.
  video->SetActive(false);
  EXPECT_FALSE(video->IsActive());
}

TEST_F(VideoSystemTest, WindowModeOnePresentsThroughTheScreenPaneOnly) {
  ASSERT_EQ(video->Init(16, 8, VideoSystem::kWindowed), 0);
  EXPECT_EQ(VideoSystem::IsWindowed(), 1);
  video->SetActive(true);
  video->SetActive(false);  // a window stays active
  EXPECT_TRUE(video->IsActive());
  Canvas* screen = VideoSystem::GetScreenCanvas();
  int32_t pitch;
  uint16_t* px = screen->Lock(&pitch);
  for (int i = 0; i < 16 * 8; ++i) px[i] = 0x1234;
  screen->EndDraw();
  const uint64_t before = plat::HeadlessPresentCount();
  video->Present();
  EXPECT_EQ(plat::HeadlessPresentCount(), before);
  const Rect changed[] = {{2, 3, 4, 5}, {-4, -4, 1, 1}};
  EXPECT_EQ(video->PresentRects(changed, 2), 0);
  const auto& front = plat::HeadlessFrontBuffer();
  EXPECT_EQ(front[2 * 16 + 3], 0x1234);
  EXPECT_EQ(front[0], 0x1234);
  EXPECT_EQ(front[2 * 16 + 5], 0);
  EXPECT_EQ(front[4 * 16 + 3], 0);
  // What the display shows comes back into a surface canvas (the cursor's
  // saved background).
  Canvas saved;
  saved.SetCreationMode(Canvas::kCreateSurface);
  ASSERT_EQ(saved.Create(4, 4), 0);
  DirectDraw* dd = DirectDraw::GetInstance();
  EXPECT_EQ(dd->BltCanvas(&saved, Rect{1, 1, 3, 3}, Rect{2, 3, 4, 5}), 0);
  EXPECT_EQ(dd->BltCanvas(&saved, Rect{0, 0, 1, 1}, Rect{2, 3, 4, 5}), -1);  // sizes differ
  int32_t sp;
  const uint16_t* s = saved.Lock(&sp);
  EXPECT_EQ(s[1 * (sp / 2) + 1], 0x1234);
  EXPECT_EQ(s[2 * (sp / 2) + 2], 0x1234);
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(dd->BltCanvas(&saved, Rect{0, 0, 1, 1}, Rect{0, 0, 1, 1}), -1);  // locked by the canvas
  saved.EndDraw();
  EXPECT_EQ(video->SetWindowOrigin(10, 20), 0);
  EXPECT_EQ(DirectDraw::GetInstance()->GetWindowOrigin(), (Point{20, 10}));
}

TEST_F(VideoSystemTest, CanvasFactory) {
  ASSERT_EQ(video->Init(32, 32, VideoSystem::kFullScreen), 0);
  Canvas* memory = VideoSystem::CreateCanvas(5, 3);
  Canvas* surface = VideoSystem::CreateSurfaceCanvas(5, 3);
  EXPECT_EQ(memory->GetKind(), Canvas::kMemory);
  EXPECT_EQ(surface->GetKind(), Canvas::kSurface);
  EXPECT_EQ(VideoSystem::DestroyCanvas(memory), 0);
  EXPECT_EQ(VideoSystem::DestroyCanvas(surface), 0);
  EXPECT_EQ(VideoSystem::DestroyCanvas(nullptr), 0);
}

TEST(PixelHelpers, ConvertPaletteKeepsBlackVisible) {
  MakePixel = &MakePixel565;
  uint8_t rgb[768] = {};
  uint16_t out[256];
  ConvertPalette(out, rgb);
  EXPECT_EQ(out[0], 0);
  for (int i = 1; i < 256; ++i) ASSERT_EQ(out[i], 1);
  rgb[3 * 7] = 0xFF;
  ConvertPalette(out, rgb);
  EXPECT_EQ(out[7], 0xF800);
}

// Level 10 gives a's channels, level 0 b's, each rounded up to even
// (within the channel's limit).
TEST(PixelHelpers, MixPixelsWeighsByTenths) {
  for (int32_t format : {1, 2}) {
    ASSERT_TRUE(BuildMixTables(format));
    const bool is565 = format == 1;
    auto pack = [&](int r, int g, int b) { return static_cast<uint16_t>((r << (is565 ? 11 : 10)) | (g << 5) | b); };
    const uint16_t a = pack(3, 8, 30), b = pack(17, 21, 0);
    EXPECT_EQ(MixPixels(a, b, 10), pack(4, 8, 30));
    EXPECT_EQ(MixPixels(a, b, 0), pack(18, 22, 0));
    EXPECT_EQ(MixPixels(pack(31, 31, 31), 0, 10), pack(31, is565 ? 32 : 31, 31));
    EXPECT_EQ(MixPixels(a, b, 99), MixPixels(a, b, 10));  // clamped
    // A dark pixel (brightness below 75) mixes at level 0: b wins.
    EXPECT_EQ(MixPixels(pack(1, 1, 1), b, -1), MixPixels(pack(1, 1, 1), b, 0));
  }
  FreeMixTables();
}

// The whole start-up path on the SDL back end with the dummy driver: a
// window, the screen canvas, a presented black frame.
TEST(VideoSystemSdl, OpensAndPresentsOnTheDummyDriver) {
  SdlDummyWindow window;
  ASSERT_TRUE(window.Opened()) << window.Error();
  {
    VideoSystem video;
    ASSERT_EQ(video.Init(640, 480, VideoSystem::kWindowedBlit), 0);
    EXPECT_EQ(VideoSystem::GetPixelFormat(), 1);
    video.SetActive(true);
    video.Present();
    const Rect all{0, 0, 480, 640};
    EXPECT_EQ(video.PresentRects(&all, 1), 0);
  }
  EXPECT_FALSE(plat::IsDisplayOpen());
}
