/*
 * Checks decoding of single frames from an EFA effect file built in memory by the format writer:
 * geometry, hot spot, blend and mask information, pixel and mask planes, in-place RGB555
 * conversion, drawing modes, refusal of damaged files, and lookup by name in the archive. `Frame`
 * and `Effect` describe a three-frame layout that `BuildEfa` serialises. `DecodeEfaFrame` returns
 * an Image whose plane 0 is the buffer it hands back through its out-pointer; the image does not
 * own that buffer, so each test deletes the image and then frees the buffer with
 * `MemoryMan::Free`. Each decoding test keeps a FakeServices alive for its whole length.
 */
#include "display/EFAImage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/memoryman.h"
#include "display/Image.h"
#include "display/ImageTestSupport.h"
#include "support/formats/EfaWriter.h"
#include "support/FuzzSeeds.h"

namespace {

using imgtest::FakeServices;
using qvfmt::EfaFrame;
using qvfmt::EfaLayout;

// Every pixel gets the same value. For mask kind 6 no mask bytes are written; any other kind gets
// one 0x80 byte per pixel with a pitch equal to the width.
EfaFrame Frame(uint16_t width, uint16_t height, uint16_t pixel, uint32_t maskKind = 6) {
  EfaFrame f;
  f.left = 3;
  f.top = 4;
  f.width = width;
  f.height = height;
  f.pixels.assign(static_cast<size_t>(width) * height, pixel);
  f.maskKind = maskKind;
  f.hotX = 11;
  f.hotY = 12;
  if (maskKind != 6) {
    f.maskPitch = width;
    f.mask.assign(static_cast<size_t>(width) * height, 0x80);
  }
  return f;
}

// The three frames are 3x2 with mask kind 7, 2x2 with kind 4, and 1x1 with kind 6, so each mask
// layout is covered once.
EfaLayout Effect() {
  EfaLayout s;
  s.interval = 80;
  s.blendKind = 3;
  s.flags = 0x11;
  s.frames = {Frame(3, 2, 0x07E0, 7), Frame(2, 2, 0xFFFF, 4), Frame(1, 1, 0x1234)};
  return s;
}

// The pixel is read at `y * pitch + x * 2` through `memcpy`, which avoids an unaligned 16-bit
// load.
uint16_t PixelAt(const Image& image, int x, int y) {
  uint16_t p;
  std::memcpy(&p, image.GetPlaneData(0) + y * image.GetPlanePitch(0) + x * 2, 2);
  return p;
}

// Frame 0 is 3 wide and 2 high, so the image rect is {0, 0, 2, 3}. Its placement at left 3, top 4
// gives `rectB` {4, 3, 6, 6}. The count is 12 pixel bytes (3 x 2 x 2) plus 6 mask bytes (3 x 2).
TEST(EfaImage, DecodesFramesWithTheirMasks) {
  FakeServices services;
  const auto bytes = qvfmt::BuildEfa(Effect());
  EfaFrameInfo info;
  uint8_t* buffer = nullptr;
  int32_t count = -1;
  Image* image = DecodeEfaFrame(bytes.data(), bytes.size(), 0, &info, &buffer, &count);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetRect(), (Rect{0, 0, 2, 3}));
  EXPECT_EQ(info.rectB, (Rect{4, 3, 6, 6}));
  EXPECT_EQ(info.hotX, 11);
  EXPECT_EQ(info.hotY, 12);
  EXPECT_EQ(info.blendKind, 3u);
  EXPECT_EQ(info.flags, 0x11u);
  EXPECT_EQ(info.maskKind, 7u);
  EXPECT_EQ(count, 12 + 6);
  EXPECT_EQ(image->GetPlaneData(0), buffer);
  EXPECT_EQ(PixelAt(*image, 2, 1), 0x07E0);
  EXPECT_EQ(image->GetPlaneSize(1), 6) << "mask kind 7: plane 1, height x pitch";
  EXPECT_EQ(image->GetPlaneData(2), nullptr);
  EXPECT_FALSE(image->IsPlaneOwned(0));
  EXPECT_EQ(EfaDrawingMode(info.blendKind, info.maskKind), 78);
  delete image;
  MemoryMan::Free(buffer);

  // Frame 1 (2x2, kind 4) puts its 4 mask bytes in plane 2 and leaves plane 1 empty.
  image = DecodeEfaFrame(bytes.data(), bytes.size(), 1, &info, &buffer, &count);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetPlaneSize(2), 4) << "mask kind 4: plane 2 to the end of the data";
  EXPECT_EQ(image->GetPlaneData(1), nullptr);
  delete image;
  MemoryMan::Free(buffer);

  // Kind 6 has no mask, so neither mask plane is set.
  image = DecodeEfaFrame(bytes.data(), bytes.size(), 2, &info, &buffer, &count);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetPlaneData(1), nullptr);
  EXPECT_EQ(image->GetPlaneData(2), nullptr);
  delete image;
  MemoryMan::Free(buffer);
}

// Format 2 turns 0x07E0 into 0x03E0 and 0xFFFF into 0x7FFF inside the returned buffer; passing
// null for `info` and the count is accepted.
TEST(EfaImage, Rgb555DisplayConvertsInPlace) {
  FakeServices services;
  services.format = 2;
  const auto bytes = qvfmt::BuildEfa(Effect());
  for (const auto& [frame, want] : std::vector<std::pair<int, uint16_t>>{{0, 0x03E0}, {1, 0x7FFF}}) {
    uint8_t* buffer = nullptr;
    Image* image = DecodeEfaFrame(bytes.data(), bytes.size(), frame, nullptr, &buffer, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelAt(*image, 0, 0), want);
    EXPECT_EQ(PixelAt(*image, 1, 1), want);
    delete image;
    MemoryMan::Free(buffer);
  }
}

// Only the listed blend and mask pairs give modes in the 76 to 79 range, 9 for 3/4, and 1 for the
// other pairs tested.
TEST(EfaImage, DrawingModes) {
  struct Case {
    uint32_t blend, mask;
    int32_t mode;
  };
  for (const Case& c : {Case{1, 6, 77}, Case{2, 4, 76}, Case{3, 4, 9}, Case{3, 7, 78}, Case{4, 5, 79},
                        Case{3, 5, 1}, Case{0, 6, 1}})
    EXPECT_EQ(EfaDrawingMode(c.blend, c.mask), c.mode) << c.blend << "/" << c.mask;
}

// Writes `v` little-endian over four existing bytes starting at `at`; the vector must already be
// long enough.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Each case damages a fresh copy of a valid file; the field offsets are relative to entry 0 at
// `e0`. `shrink_to_fit` asks the vector to drop spare capacity, so its data ends where its size
// says. The buffer is preset to 1 and the count to -1 to show that a refused decode resets both.
TEST(EfaImage, MalformedFramesAreRefused) {
  FakeServices services;
  const auto good = qvfmt::BuildEfa(Effect());
  const size_t e0 = qvfmt::EfaEntryOffset(0);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const std::vector<Case> cases = {
      {"cut inside the header", [](auto& b) { b.resize(40); }},
      {"frame count past the file", [](auto& b) { PutU32(b, 4, 1000); }},
      {"data offset past the end", [&](auto& b) { PutU32(b, e0 + 4, 0xFFFFFF00u); }},
      {"data cut short", [&](auto& b) { PutU32(b, e0 + 8, static_cast<uint32_t>(b.size())); }},
      {"raw size larger than the stream gives", [&](auto& b) { PutU32(b, e0 + 12, 19); }},
      {"raw size absurd", [&](auto& b) { PutU32(b, e0 + 12, 0xFFFFFFFFu); }},
      {"raw size 0", [&](auto& b) { PutU32(b, e0 + 12, 0); }},
      {"pixel format 2", [&](auto& b) { PutU32(b, e0 + 16, 2); }},
      {"pixels past the data", [&](auto& b) { PutU32(b, e0 + 20, 8); }},
      {"odd pixel offset", [&](auto& b) { PutU32(b, e0 + 20, 1); }},
      {"pitch below the width", [&](auto& b) { PutU32(b, e0 + 24, 4); }},
      {"mask rows past the data", [&](auto& b) { PutU32(b, e0 + 36, 100); }},
      {"inverted rectangle", [&](auto& b) { b[e0 + 52] = 9; }},
      {"damaged stream", [&](auto& b) { b[qvfmt::EfaEntryOffset(3) + 2] ^= 0xFF; }},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    c.damage(bytes);
    bytes.shrink_to_fit();
    uint8_t* buffer = reinterpret_cast<uint8_t*>(1);
    int32_t count = -1;
    Image* image = DecodeEfaFrame(bytes.data(), bytes.size(), 0, nullptr, &buffer, &count);
    EXPECT_EQ(image, nullptr) << c.what;
    EXPECT_EQ(buffer, nullptr) << c.what;
    EXPECT_EQ(count, 0) << c.what;
    delete image;
  }
  uint8_t* buffer = nullptr;
  // A frame index equal to the frame count, a negative index and null data are all refused.
  EXPECT_EQ(DecodeEfaFrame(good.data(), good.size(), 3, nullptr, &buffer, nullptr), nullptr);
  EXPECT_EQ(DecodeEfaFrame(good.data(), good.size(), -1, nullptr, &buffer, nullptr), nullptr);
  EXPECT_EQ(DecodeEfaFrame(nullptr, 0, 0, nullptr, &buffer, nullptr), nullptr);
}

// `ScopedArchive` places the file in the archive for this test only. The reported count of 3 and
// interval of 80 come from `Effect`.
TEST(EfaImage, InfoAndNamedFrames) {
  FakeServices services;
  imgtest::ScopedArchive roh(GetRohArchive(), {{"Efct001.efa", qvfmt::BuildEfa(Effect())}});
  int32_t count = 0, interval = 0;
  ASSERT_TRUE(ReadEfaInfo("Efct001.efa", &count, &interval, nullptr));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(interval, 80);
  EXPECT_FALSE(ReadEfaInfo("Efct002.efa", &count, &interval, nullptr));
  uint8_t* buffer = nullptr;
  Image* image = DecodeEfaFrameByName("Efct001.efa", 2, nullptr, &buffer, nullptr);
  ASSERT_NE(image, nullptr);
  delete image;
  MemoryMan::Free(buffer);
  EXPECT_EQ(DecodeEfaFrameByName("none.efa", 0, nullptr, &buffer, nullptr), nullptr);
}

TEST(EfaImage, FuzzBounded) {
  FakeServices services;
  // Runs 3000 mutations of the EFA seeds through `FuzzEfa`.
  imgtest::RunMutations(fuzzseeds::Efa(), FuzzEfa, 3000);
}

}  // namespace
