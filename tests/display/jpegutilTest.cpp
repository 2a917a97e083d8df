#include "display/jpegutil.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/memoryman.h"
#include "display/ImageTestSupport.h"
#include "platform/File.h"
#include "support/TempDir.h"
#include "support/FuzzSeeds.h"

namespace {

int Red(uint16_t p) { return (p >> 11) << 3; }
int Green(uint16_t p) { return ((p >> 5) & 0x3F) << 2; }
int Blue(uint16_t p) { return (p & 0x1F) << 3; }

// Four 8x8 blocks of flat colour: red, green, blue and grey.
std::vector<uint16_t> Blocks() {
  std::vector<uint16_t> px(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int block = (y / 8) * 2 + x / 8;
      static const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0x8410};
      px[y * 16 + x] = colours[block];
    }
  return px;
}

TEST(Jpeg, SaveAndDecodeRoundTrip) {
  imgtest::FakeServices services;
  TempDir dir;
  const auto px = Blocks();
  ASSERT_EQ(SaveJpegFile(px.data(), 16, 16, 32, dir.File("shot.jpg")), 0);
  std::vector<uint8_t> file;
  ASSERT_TRUE(plat::ReadWholeFile(dir.File("shot.jpg"), file));
  ASSERT_GT(file.size(), 100u);
  EXPECT_EQ(file[0], 0xFF);
  EXPECT_EQ(file[1], 0xD8);

  uint16_t* out = nullptr;
  int32_t w = 0, h = 0;
  ASSERT_EQ(DecodeJpegFromMemory(file.data(), file.size(), &out, &w, &h), 0);
  ASSERT_EQ(w, 16);
  ASSERT_EQ(h, 16);
  // Block centres come back within the tolerance of lossy coding.
  for (int y : {3, 4, 11, 12})
    for (int x : {3, 4, 11, 12}) {
      const uint16_t a = px[y * 16 + x], b = out[y * 16 + x];
      EXPECT_NEAR(Red(a), Red(b), 24) << x << "," << y;
      EXPECT_NEAR(Green(a), Green(b), 24) << x << "," << y;
      EXPECT_NEAR(Blue(a), Blue(b), 24) << x << "," << y;
    }
  MemoryMan::Free(out);
  EXPECT_EQ(SaveJpegFile(px.data(), 16, 16, 32, dir.File("missing/shot.jpg")), -1);
}

TEST(Jpeg, RedAndBluePixelAndRgb555) {
  imgtest::FakeServices services;
  const uint16_t pair[2] = {0xF800, 0x001F};
  std::vector<uint8_t> jpeg;
  ASSERT_EQ(EncodeJpeg(pair, 2, 1, 4, &jpeg), 0);
  uint16_t* out = nullptr;
  int32_t w = 0, h = 0;
  ASSERT_EQ(DecodeJpegFromMemory(jpeg.data(), jpeg.size(), &out, &w, &h), 0);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  // Chroma is shared between the two pixels at the default sampling; the
  // red pixel is the brighter one.
  auto luma = [](uint16_t p) { return 299 * Red(p) + 587 * Green(p) + 114 * Blue(p); };
  EXPECT_GT(luma(out[0]), luma(out[1]));
  EXPECT_GT(Red(out[0]) + Blue(out[0]), 0);
  MemoryMan::Free(out);
  out = nullptr;

  // On an RGB555 display both directions use the 555 layout.
  services.format = 2;
  const uint16_t green555[4] = {0x03E0, 0x03E0, 0x03E0, 0x03E0};
  ASSERT_EQ(EncodeJpeg(green555, 2, 2, 4, &jpeg), 0);
  ASSERT_EQ(DecodeJpegFromMemory(jpeg.data(), jpeg.size(), &out, &w, &h), 0);
  EXPECT_NEAR((out[0] >> 5) & 0x1F, 31, 2);
  EXPECT_EQ(out[0] & 0x8000, 0);
  MemoryMan::Free(out);
}

TEST(Jpeg, TruncatedAndCorruptPictures) {
  imgtest::FakeServices services;
  // A red picture with a noisy lower half, so that the scan is long.
  std::vector<uint16_t> px(64 * 64, 0xF800);
  for (size_t i = px.size() / 2; i < px.size(); ++i) px[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
  std::vector<uint8_t> jpeg;
  ASSERT_EQ(EncodeJpeg(px.data(), 64, 64, 128, &jpeg), 0);

  // Cut inside the scan: completed with an end marker, decoded as far as it goes.
  size_t scan = 0;
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
  ASSERT_GT(scan, 0u);
  const size_t header = scan + 2 + (jpeg[scan + 2] << 8 | jpeg[scan + 3]);
  ASSERT_LT(header + 8, jpeg.size() - 2);
  std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(header + (jpeg.size() - header) / 2));
  cut.shrink_to_fit();
  uint16_t* out = nullptr;
  int32_t w = 0, h = 0;
  ASSERT_EQ(DecodeJpegFromMemory(cut.data(), cut.size(), &out, &w, &h), 0);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  EXPECT_NEAR(Red(out[0]), 248, 24);
  MemoryMan::Free(out);
  out = nullptr;

  const std::vector<std::vector<uint8_t>> bad = {
      {}, {0xFF, 0xD8}, std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), {1, 2, 3, 4, 5, 6, 7, 8}};
  for (const auto& b : bad) {
    std::vector<uint8_t> exact(b);
    exact.shrink_to_fit();
    EXPECT_EQ(DecodeJpegFromMemory(exact.empty() ? jpeg.data() : exact.data(), exact.size(), &out, &w, &h), -1)
        << b.size();
    EXPECT_EQ(out, nullptr) << "a failed decode leaves nothing to free";
  }
  uint16_t other = 0;
  uint16_t* passedIn = &other;
  EXPECT_EQ(DecodeJpegFromMemory(jpeg.data(), jpeg.size(), &passedIn, &w, &h), -1);
  EXPECT_EQ(EncodeJpeg(px.data(), 0, 16, 32, &jpeg), -1);
  EXPECT_EQ(EncodeJpeg(px.data(), 64, 1, 100, &jpeg), -1) << "pitch below the width";
}

// The frame header's declared size decides before any pixel is decoded: one
// pixel past 8192 x 8192 is refused, however few bytes follow; a picture as
// wide as the library allows but one row tall is within it.
TEST(Jpeg, DeclaredSizeLimit) {
  imgtest::FakeServices services;
  const auto px = Blocks();
  std::vector<uint8_t> jpeg;
  ASSERT_EQ(EncodeJpeg(px.data(), 16, 16, 32, &jpeg), 0);
  size_t frame = 2;
  while (frame + 9 < jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0)) ++frame;
  ASSERT_LT(frame + 9, jpeg.size());
  struct DeclaredSizeCase {
    uint16_t width, height;
    int result;
  };
  for (const DeclaredSizeCase c : {DeclaredSizeCase{8192, 8193, -1}, {65500, 1025, -1}, {65500, 1, 0}}) {
    std::vector<uint8_t> patched(jpeg);
    patched[frame + 5] = static_cast<uint8_t>(c.height >> 8);
    patched[frame + 6] = static_cast<uint8_t>(c.height);
    patched[frame + 7] = static_cast<uint8_t>(c.width >> 8);
    patched[frame + 8] = static_cast<uint8_t>(c.width);
    uint16_t* out = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_EQ(DecodeJpegFromMemory(patched.data(), patched.size(), &out, &w, &h), c.result) << c.width << "x" << c.height;
    if (c.result != 0) {
      EXPECT_EQ(out, nullptr);
      continue;
    }
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    MemoryMan::Free(out);
  }
}

TEST(Jpeg, FuzzBounded) {
  imgtest::FakeServices services;
  const fuzzseeds::Inputs seeds = fuzzseeds::Jpeg();
  for (const auto& s : seeds) ASSERT_FALSE(s.empty());
  imgtest::RunMutations(seeds, FuzzJpeg, 600);
}

}  // namespace
