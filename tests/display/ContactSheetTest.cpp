// The contact sheet's writer: screenshots read back from the BMP files the
// program saves, laid out in rows and written as PNG; files that are not
// such pictures are refused with a reason, never read past their end.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "support/formats/BmpWriter.h"
#include "support/formats/ContactSheetWriter.h"

namespace {

// A 3 x 2 shot: white, red, green / blue, black, white.
std::vector<uint16_t> SheetShotPixels() { return {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0000, 0xFFFF}; }

uint32_t SheetBigU32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

TEST(ContactSheet, ScreenshotsReadBackInBothPixelFormats) {
  for (const auto format : {qvfmt::Bmp16Format::Rgb565, qvfmt::Bmp16Format::Rgb555}) {
    std::vector<uint16_t> pixels = SheetShotPixels();
    if (format == qvfmt::Bmp16Format::Rgb555) pixels = {0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x0000, 0x7FFF};
    qvfmt::RgbPicture p;
    std::string why;
    ASSERT_TRUE(qvfmt::ReadBmpPicture(qvfmt::BuildBmp16(3, 2, pixels, format), &p, &why)) << why;
    ASSERT_EQ(p.width, 3);
    ASSERT_EQ(p.height, 2);
    // Top row first, whatever order the file keeps its rows in.
    const std::vector<uint8_t> expected = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255};
    EXPECT_EQ(p.rgb, expected);
  }
}

TEST(ContactSheet, FilesThatAreNoScreenshotAreRefused) {
  const std::vector<uint8_t> good = qvfmt::BuildBmp16(3, 2, SheetShotPixels(), qvfmt::Bmp16Format::Rgb565);
  auto with = [&good](size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a BMP", with(0, 'X')},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"rows cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"pixel offset past the end", with(13, 0x40)},
      {"width zero", with(18, 0)},
      {"eight bits a pixel", with(28, 8)},
      {"compressed", with(30, 1)},
  };
  for (const auto& c : cases) {
    qvfmt::RgbPicture p;
    std::string why;
    EXPECT_FALSE(qvfmt::ReadBmpPicture(c.bytes, &p, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(ContactSheet, ShotsLieInRowsUnderTheirCaptionsInAValidPng) {
  qvfmt::RgbPicture shot;
  ASSERT_TRUE(qvfmt::ReadBmpPicture(qvfmt::BuildBmp16(3, 2, SheetShotPixels(), qvfmt::Bmp16Format::Rgb565), &shot,
                                    nullptr));
  const std::vector<qvfmt::ContactShot> shots(3, qvfmt::ContactShot{shot, "shot"});
  // Two to a row, full size: two rows of two and one cell.
  const qvfmt::RgbPicture sheet = qvfmt::BuildContactSheet(shots, 2, 1);
  ASSERT_GT(sheet.width, 2 * 3);
  ASSERT_GT(sheet.height, 2 * 2);
  ASSERT_EQ(sheet.rgb.size(), static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 3);
  // The first shot's top-left pixel (white) and red beside it stand
  // inside the sheet's margin, the second shot to the right of the first.
  auto at = [&sheet](int y, int x) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(x)) * 3;
    return std::vector<uint8_t>(sheet.rgb.begin() + static_cast<ptrdiff_t>(i),
                                sheet.rgb.begin() + static_cast<ptrdiff_t>(i) + 3);
  };
  int top = -1, left = -1;
  for (int y = 0; y < sheet.height && top < 0; ++y)
    for (int x = 0; x < sheet.width; ++x)
      if (at(y, x) == std::vector<uint8_t>{255, 255, 255} && at(y, x + 1) == std::vector<uint8_t>{255, 0, 0}) {
        top = y;
        left = x;
        break;
      }
  ASSERT_GE(top, 0);
  EXPECT_EQ(at(top + 1, left + 2), (std::vector<uint8_t>{255, 255, 255}));
  EXPECT_EQ(qvfmt::BuildContactSheet({}, 2, 1).rgb.size(), 0u);

  // The PNG: signature, a 13-byte header of the sheet's size in truecolour,
  // and rows that inflate back to the sheet's pixels (filter byte 0 each).
  const std::vector<uint8_t> png = qvfmt::BuildPng(sheet);
  ASSERT_GT(png.size(), 8u + 25u + 12u + 12u);
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  EXPECT_EQ(SheetBigU32(png, 8), 13u);
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(SheetBigU32(png, 16), static_cast<uint32_t>(sheet.width));
  EXPECT_EQ(SheetBigU32(png, 20), static_cast<uint32_t>(sheet.height));
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 2);
  EXPECT_EQ(SheetBigU32(png, 29), static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
  const uint32_t idat = SheetBigU32(png, 33);
  ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
  std::vector<uint8_t> raw((static_cast<size_t>(sheet.width) * 3 + 1) * static_cast<size_t>(sheet.height));
  uLongf rawSize = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &rawSize, png.data() + 41, idat), Z_OK);
  ASSERT_EQ(rawSize, raw.size());
  const size_t row = static_cast<size_t>(sheet.width) * 3 + 1;
  EXPECT_EQ(raw[row * static_cast<size_t>(top)], 0);
  EXPECT_EQ(raw[row * static_cast<size_t>(top) + 1 + static_cast<size_t>(left) * 3 + 3], 255);
  EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
  EXPECT_TRUE(qvfmt::BuildPng(qvfmt::RgbPicture{}).empty());
}

}  // namespace
