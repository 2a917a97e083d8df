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
  Canvas* target = VideoSystem::CreateMemoryCanvas(40, 12);
  ASSERT_NE(target, nullptr);
  constexpr int32_t kLevel = 10, kX = 3, kY = 2;
  gauges->Draw(kLevel, target, kX, kY);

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
      const int32_t row = v - kY, column = h - kX;
      uint16_t expected = 0;
      if (row >= 0 && row < DamageEffectImageCache::kCellHeight && column >= 0 &&
          column < DamageEffectImageCache::kCellWidth) {
        const bool inner = row >= 1 && row <= 3 && column >= 1 && column <= DamageEffectImageCache::kMaxLevel;
        expected = !inner ? frame : column <= kLevel ? bar : 0;
      }
      const uint16_t got = pixels[static_cast<size_t>(v) * (pitch / 2) + h];
      if (got != expected) ++wrong;
      EXPECT_EQ(got, expected) << "row " << v << " column " << h;
      if (wrong > 5) break;
    }
    if (wrong > 5) break;
  }
  target->EndDraw();
  VideoSystem::DestroyCanvas(target);
}

}  // namespace
