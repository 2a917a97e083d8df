/*
 * Tests the pixel-format helpers. The free converters pack 8-bit channels into 565 and 555 words.
 * PixelTables builds lookup tables per format for halving, averaging and level-weighted mixing.
 * Build can be called again to switch format in place, and Free drops the tables.
 */
#include "display/PixelTables.h"

#include <gtest/gtest.h>

TEST(PixelTables, ColourConvertersPackTheTopBits) {
  EXPECT_EQ(MakePixel565(0xFF, 0xFF, 0xFF), 0xFFFF);
  // Only the top bits of each channel are kept: 0x08 >> 3 = 1 red at bit 11 (0x0800), 0x04 >> 2 =
  // 1 green at bit 5 (0x20), and blue 1, giving 0x0821.
  EXPECT_EQ(MakePixel565(0x08, 0x04, 0x08), 0x0821);
  // One step below each threshold truncates to zero, so there is no rounding up.
  EXPECT_EQ(MakePixel565(0x07, 0x03, 0x07), 0x0000);
  EXPECT_EQ(MakePixel555(0xFF, 0xFF, 0xFF), 0x7FFF);
  EXPECT_EQ(MakePixel555(0x08, 0x08, 0x08), 0x0421);
  // In 555, red sits at bit 10: 0x80 >> 3 = 16, and 16 << 10 = 0x4000.
  EXPECT_EQ(MakePixel555(0x80, 0x00, 0x00), 0x4000);
}

TEST(PixelTables, BuildsForTheTwoFormatsOnly) {
  PixelTables t;
  // An unknown format is refused and leaves nothing built.
  EXPECT_FALSE(t.Build(3));
  EXPECT_FALSE(t.IsBuilt());
  ASSERT_TRUE(t.Build(kPixelFormat565));
  EXPECT_EQ(t.MakePixel(), &MakePixel565);
  // Rebuilding over built tables switches format without a Free first.
  ASSERT_TRUE(t.Build(kPixelFormat555));
  EXPECT_EQ(t.MakePixel(), &MakePixel555);
  EXPECT_EQ(t.Format(), kPixelFormat555);
  t.Free();
  EXPECT_FALSE(t.IsBuilt());
}

// The table blend is the floor of the mean of every channel.
TEST(PixelTables, HalfTablesAverageEveryChannel) {
  struct Layout {
    int format, rShift, gMax;
  };
  for (Layout l : {Layout{1, 11, 63}, Layout{2, 10, 31}}) {
    PixelTables t;
    ASSERT_TRUE(t.Build(l.format));
    // Extracts channel k (0 red, 1 green, 2 blue) with the layout's red shift and green mask.
    auto ch = [&](uint32_t p, int k) {
      return k == 0 ? (p >> l.rShift) & 31 : k == 1 ? (p >> 5) & l.gMax : p & 31;
    };
    for (uint32_t a = 0; a < 65536; a += 7) {
      for (uint32_t b : {0u, 0x0821u, 0x7FFFu, 0xFFFFu, (a * 31) & 0xFFFF}) {
        const uint16_t h = t.Half(static_cast<uint16_t>(a), static_cast<uint16_t>(b));
        for (int k = 0; k < 3; ++k) ASSERT_EQ(ch(h, k), (ch(a, k) + ch(b, k)) / 2) << a << " " << b;
        if (l.format == 2) {
          // In 555 bit 15 belongs to no channel, and the halved value must keep it clear.
          ASSERT_EQ(h & 0x8000, 0);
        }
      }
    }
    uint16_t half, low;
    HalvePixel(0xFFFF, &half, &low, l.format == 1);
    // In 555 the tables are indexed by the low 15 bits only, so 0xFFFF reads entry 0x7FFF.
    EXPECT_EQ(half, t.HalfTable()[0xFFFF & (l.format == 1 ? 0xFFFF : 0x7FFF)]);
    EXPECT_EQ(low, t.LowBitsTable()[0xFFFF & (l.format == 1 ? 0xFFFF : 0x7FFF)]);
  }
  PixelTables t;
  ASSERT_TRUE(t.Build(1));
  // Halving white gives red 15, green 31, blue 15: 0x7800 | 0x3E0 | 0xF = 0x7BEF.
  EXPECT_EQ(t.Half(0xFFFF, 0x0000), 0x7BEF);
  EXPECT_EQ(t.Half(0x0821, 0x0821), 0x0821);
  ASSERT_TRUE(t.Build(2));
  // A set bit 15 on an input does not change the 555 result.
  EXPECT_EQ(t.Half(0x8000 | 0x1234, 0x2345), t.Half(0x1234, 0x2345));
}

TEST(PixelTables, MixTablesRoundHalvesToEvenAndLimit) {
  PixelTables t565, t555;
  ASSERT_TRUE(t565.Build(1));
  ASSERT_TRUE(t555.Build(2));
  for (int c = 0; c < 256; ++c) EXPECT_EQ(t565.Mix5(0, c), 0);
  // Value 15 at level 10 comes out as 16.
  EXPECT_EQ(t565.Mix5(15, 10), 16);
  EXPECT_EQ(t565.Mix5(16, 10), 16);
  // 31 is the five-bit limit, so it stays 31, while the six-bit table lets 31 become 32.
  EXPECT_EQ(t565.Mix5(31, 10), 31);
  EXPECT_EQ(t565.Mix6(31, 10), 32);
  EXPECT_EQ(t565.Mix5(1, 255), 2);
  EXPECT_EQ(t565.Mix6(40, 10), 40);
  // The 555 table caps Mix6 at 31, because green has five bits there.
  EXPECT_EQ(t555.Mix6(40, 10), 31);
  EXPECT_EQ(t565.Mix5(3, 3), 1);
  // The raw table is indexed as value * 256 + level.
  EXPECT_EQ(t565.MixTable5()[15 * 256 + 10], 16);
}
