// The display's binding of the image services' copy modes, proved on real
// canvases: a health gauge drawn through the gauge cache.
#include "display/ImageServicesBinding.h"

#include <gtest/gtest.h>

#include "display/ImageCache.h"
#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "support/PaneHarness.h"

namespace {

TEST(ImageServicesBinding, AGaugeIsDrawnThroughTheCanvasCopyModes) {
  PaneHarness harness;  // the display, the palettes and the bound services
  ImageCacheMan caches;
  DamageEffectImageCache* gauges = DamageEffectImageCache::GetInstance();
  ASSERT_NE(gauges, nullptr);
  // A 40 × 12 target leaves room around one gauge cell placed at (3, 2).
  Canvas* target = VideoSystem::CreateMemoryCanvas(40, 12);
  ASSERT_NE(target, nullptr);
  constexpr int32_t kLevel = 10, kX = 3, kY = 2;
  gauges->Draw(kLevel, target, kX, kY);

  // The expected pixels are the display's values for the gauge's frame and bar colours, and both
  // must be non-zero so that an empty bar pixel reads differently.
  const uint16_t frame = PaletteIndexToPixel(DamageEffectImageCache::kFrameColor);
  const uint16_t bar = PaletteIndexToPixel(DamageEffectImageCache::BarColor(kLevel));
  ASSERT_NE(frame, 0);
  ASSERT_NE(bar, 0);
  int32_t pitch = 0;
  const uint16_t* pixels = target->GetPixels(&pitch);
  ASSERT_NE(pixels, nullptr);
  int wrong = 0;
  for (int32_t v = 0; v < 12; ++v) {
    for (int32_t h = 0; h < 40; ++h) {
      // row and column are relative to the cell placed at kX, kY, and pixels outside the cell are
      // expected to stay 0.
      const int32_t row = v - kY, column = h - kX;
      uint16_t expected = 0;
      if (row >= 0 && row < DamageEffectImageCache::kCellHeight && column >= 0 &&
          column < DamageEffectImageCache::kCellWidth) {
        const bool inner = row >= 1 && row <= 3 && column >= 1 && column <= DamageEffectImageCache::kMaxLevel;
        // Inside the cell, rows 1 to 3 and columns 1 to kMaxLevel form the bar track. Columns up
        // to the level, here 10, show the bar colour and the rest show 0; every other cell pixel
        // is the frame colour.
        expected = !inner ? frame : column <= kLevel ? bar : 0;
      }
      // The pitch is in bytes, so it is halved to index 16-bit pixels.
      const uint16_t got = pixels[static_cast<size_t>(v) * (pitch / 2) + h];
      if (got != expected) ++wrong;
      EXPECT_EQ(got, expected) << "row " << v << " column " << h;
      // Reporting stops after six mismatches.
      if (wrong > 5) break;
    }
    if (wrong > 5) break;
  }
  // GetPixels is paired with EndDraw before the canvas is destroyed.
  target->EndDraw();
  VideoSystem::DestroyCanvas(target);
}

TEST(ImageServicesBinding, FiguresAreDrawnPlainAndDyed) {
  PaneHarness harness;
  ImageServices* services = GetImageServices();
  Canvas* target = VideoSystem::CreateMemoryCanvas(6, 4);
  ASSERT_NE(target, nullptr);
  auto pixel = [target](int32_t v, int32_t h) {
    int32_t pitch = 0;
    const uint16_t* px = target->GetPixels(&pitch);
    const uint16_t p = px[static_cast<size_t>(v) * (pitch / 2) + h];
    target->EndDraw();
    return p;
  };

  // A 16-bit map, keyed: its 0 leaves the target as it was.
  uint16_t wide[] = {0x1111, 0, 0x2222, 0x3333};
  PixMap plain;
  plain.pBaseAddr = reinterpret_cast<uint8_t*>(wide);
  // Two 16-bit pixels per row make 4 bytes.
  plain.rowBytes = 4;
  plain.bounds = Rect{0, 0, 2, 2};
  plain.paletteId = -1;
  // Drawn in mode 1 at top 1, left 2, wide[0] lands at (1, 2), and the 0 destined for (1, 3)
  // leaves the target's 0 there.
  services->DrawPixMap(target, plain, Rect{1, 2, 3, 4}, 1);
  EXPECT_EQ(pixel(1, 2), 0x1111);
  EXPECT_EQ(pixel(1, 3), 0);
  EXPECT_EQ(pixel(2, 2), 0x2222);
  EXPECT_EQ(pixel(2, 3), 0x3333);

  // Palette indices with a dye: 98 to 103 take the dye's colours.
  Canvas::ResetColorRampsForTests();
  uint8_t indices[] = {5, 98, 0, 103};
  PixMap dyed;
  dyed.pBaseAddr = indices;
  dyed.rowBytes = 2;
  dyed.bounds = Rect{0, 0, 2, 2};
  dyed.paletteId = 0;
  // Index 5 goes through palette 0, indices 98 and 103 map to entries 0 and 5 of dye 3's ramp, and
  // index 0 leaves the target's 0.
  services->DrawDyedPixMap(target, dyed, Rect{0, 0, 2, 2}, 3);
  const uint16_t* palette = services->GetPalette(0);
  const uint16_t* ramp = Canvas::GetColorRamp(3);
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(ramp, nullptr);
  EXPECT_EQ(pixel(0, 0), palette[5]);
  EXPECT_EQ(pixel(0, 1), ramp[0]);
  EXPECT_EQ(pixel(1, 0), 0);
  EXPECT_EQ(pixel(1, 1), ramp[5]);
  Canvas::ResetColorRampsForTests();
  VideoSystem::DestroyCanvas(target);
}

}  // namespace
