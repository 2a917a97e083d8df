// The sample font's leading: lines are set 12 pixels apart, the height of a
// cell, so every double-byte glyph keeps its cell's last row empty and two
// lines of Hangul never touch; the glyph keeps its strokes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "FontConverter.h"
#include "platform/File.h"

namespace {

TEST(SampleFont, LeadingEmptiesTheCellsLastRow) {
  const struct {
    const char* what;
    std::vector<uint16_t> rows, expected;
  } cases[] = {
      {"already clear", {0, 0x8000, 0x4000, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0x8000, 0x4000, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"moves up a row",
       {0, 0xF000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F00},
       {0xF000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F00, 0}},
      // Rows 4 and 5 differ in one pixel, fewer than any other pair.
      {"merges the most alike rows",
       {0x8000, 0xFF00, 0x8000, 0xFF00, 0x8100, 0x8180, 0x00FF, 0xF0F0, 0x0F0F, 0xF0F0, 0x0F0F, 0x8001},
       {0x8000, 0xFF00, 0x8000, 0xFF00, 0x8180, 0x00FF, 0xF0F0, 0x0F0F, 0xF0F0, 0x0F0F, 0x8001, 0}},
  };
  for (const auto& c : cases) {
    qvfmt::FontGlyph glyph{12, c.rows};
    fontconv::GiveLeading(&glyph);
    EXPECT_EQ(glyph.rows, c.expected) << c.what;
  }
}

TEST(SampleFont, DoubleByteGlyphsKeepTheirLastRowEmpty) {
  if (!plat::FileExists(fontconv::kHangulFontPath)) GTEST_SKIP() << "no Hangul font on this machine";
  const auto glyphs = fontconv::SampleGlyphs(fontconv::kLatinFontPath, fontconv::kHangulFontPath, nullptr);
  int doubleByte = 0;
  for (const auto& [code, glyph] : glyphs) {
    if (code < 0x100) continue;
    ++doubleByte;
    ASSERT_EQ(glyph.rows.size(), 12u) << code;
    EXPECT_EQ(glyph.rows.back(), 0) << "glyph " << code << " reaches the next line";
  }
  EXPECT_GT(doubleByte, 2000);
}

}  // namespace
