/*
 * Tests the EPF frame-sheet reader. ParseEpf checks a byte image's header and frame table,
 * GetEpfFrame turns one table entry into a PixMap pointing into those same bytes, and
 * DecodeEpfImage turns frame 0 into a newly allocated 16-bit image through a palette. As the
 * helpers read it, the layout is a 12-byte header whose bytes 8 to 11 give the pixel area size,
 * then the pixel area, then 16 bytes per frame entry. Each damaged variant patches one
 * little-endian field of the valid two-frame image.
 */
#include "display/epfutil.h"

#include <gtest/gtest.h>

#include "core/memoryman.h"
#include "display/ImageTestSupport.h"
#include "support/formats/EpfWriter.h"
#include "support/FuzzSeeds.h"

namespace {

using qvfmt::EpfFrame;

// Writes v little-endian at byte at; the caller must leave four bytes in range.
void PutU32At(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU16At(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Two frames: 3x2 at (1, 2) and 2x2 at (0, 0).
std::vector<uint8_t> TwoFrames() {
  // Frame a has bounds {1, 2, 3, 5}, covering rows 1 to 2 and columns 2 to 4, with six pixel bytes
  // where 0 marks transparent.
  EpfFrame a{1, 2, 3, 5, {0, 7, 7, 7, 7, 0}};
  EpfFrame b{0, 0, 2, 2, {9, 9, 9, 9}};
  // The sheet's overall size is 40 by 30.
  return qvfmt::BuildEpf({a, b}, 40, 30);
}
// Reads the pixel area's size, little-endian, from header bytes 8 to 11.
size_t AreaSize(const std::vector<uint8_t>& b) { return b[8] | b[9] << 8 | b[10] << 16 | b[11] << 24; }
// Entry f starts after the 12-byte header and the pixel area, 16 bytes per entry.
size_t EntryAt(const std::vector<uint8_t>& b, int f) { return 12 + AreaSize(b) + 16 * f; }

TEST(Epf, FramesPointIntoTheData) {
  const auto bytes = TwoFrames();
  EpfView epf;
  ASSERT_TRUE(ParseEpf(bytes.data(), bytes.size(), &epf));
  EXPECT_EQ(epf.frameCount, 2);
  EXPECT_EQ(epf.width, 40);
  EXPECT_EQ(epf.height, 30);

  PixMap m;
  ASSERT_TRUE(GetEpfFrame(epf, 0, &m));
  // Frame 0's pixels begin at the area's first byte, and each row is 3 bytes, its width.
  EXPECT_EQ(m.pBaseAddr, bytes.data() + 12);
  EXPECT_EQ(m.rowBytes, 3);
  EXPECT_EQ(m.bounds, (Rect{1, 2, 3, 5}));
  // Rows: 1 transparent + 2 visible, then 2 visible + 1 transparent.
  const std::vector<uint8_t> mask0{0x01, 0x82, 0x00, 0x82, 0x01, 0x00};
  ASSERT_EQ(m.maskSize, 6);
  EXPECT_EQ(std::vector<uint8_t>(m.pMask, m.pMask + 6), mask0);
  EXPECT_EQ(m.reserved, -1);

  // The last frame's mask ends with the pixel area.
  ASSERT_TRUE(GetEpfFrame(epf, 1, &m));
  EXPECT_EQ(m.pBaseAddr[0], 9);
  EXPECT_EQ(m.maskSize, 4);
  // Frame 1's mask ends exactly at the end of the pixel area.
  EXPECT_EQ(m.pMask + m.maskSize, bytes.data() + 12 + AreaSize(bytes));

  // For an index out of range, the pixel pointer and bounds are cleared while other fields such as
  // hotSpotH keep their values.
  for (int f : {-1, 2}) {
    m.hotSpotH = 5;
    EXPECT_FALSE(GetEpfFrame(epf, f, &m));
    EXPECT_EQ(m.pBaseAddr, nullptr);
    EXPECT_EQ(m.bounds, Rect{});
    EXPECT_EQ(m.hotSpotH, 5);
  }
}

TEST(Epf, MalformedVariantsAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    bool parses;
    int badFrame;  // the frame that must be refused (-1: none parses)
  };
  // Within an entry, offsets 4 and 6 hold rectangle fields, 8 the pixel offset and 12 the mask
  // offset.
  const std::vector<Case> cases = {
      {"cut inside the header", [](auto& b) { b.resize(10); }, false, -1},
      {"cut inside the table", [](auto& b) { b.pop_back(); }, false, -1},
      {"pixel area past the end", [](auto& b) { PutU32At(b, 8, 0xFFFFFFF0u); }, false, -1},
      {"frame count too large", [](auto& b) { PutU16At(b, 0, 3); }, false, -1},
      {"pixels past the area", [](auto& b) { PutU32At(b, EntryAt(b, 1) + 8, static_cast<uint32_t>(AreaSize(b) - 2)); }, true, 1},
      {"pixel offset overflows", [](auto& b) { PutU32At(b, EntryAt(b, 0) + 8, 0xFFFFFFFFu); }, true, 0},
      {"mask past the area", [](auto& b) { PutU32At(b, EntryAt(b, 0) + 12, static_cast<uint32_t>(AreaSize(b) + 1)); }, true, 0},
      {"next frame starts before the mask", [](auto& b) { PutU32At(b, EntryAt(b, 0) + 12, static_cast<uint32_t>(AreaSize(b) - 1)); }, true, 0},
      {"inverted rectangle", [](auto& b) { PutU16At(b, EntryAt(b, 1) + 4, 0xFFFF); }, true, 1},
      {"huge rectangle", [](auto& b) { PutU16At(b, EntryAt(b, 1) + 6, 0x7FFF); }, true, 1},
  };
  for (const Case& c : cases) {
    auto bytes = TwoFrames();
    c.damage(bytes);
    bytes.shrink_to_fit();
    EpfView epf;
    ASSERT_EQ(ParseEpf(bytes.data(), bytes.size(), &epf), c.parses) << c.what;
    if (!c.parses) continue;
    PixMap m;
    EXPECT_FALSE(GetEpfFrame(epf, c.badFrame, &m)) << c.what;
    EXPECT_EQ(m.pBaseAddr, nullptr) << c.what;
    // With two frames, 1 - badFrame names the other one.
    EXPECT_TRUE(GetEpfFrame(epf, 1 - c.badFrame, &m)) << c.what << ": the other frame stays readable";
  }
}

TEST(Epf, DecodeImageOfFrameZero) {
  imgtest::FakeServices services;
  std::vector<uint8_t> palette(768, 0);
  // Only index 7 is red; every other palette entry is black.
  palette[7 * 3] = 0xFF;  // index 7 red
  const auto bytes = TwoFrames();
  uint16_t* pixels = nullptr;
  int32_t w = 0, h = 0;
  ASSERT_EQ(DecodeEpfImage(bytes.data(), static_cast<int32_t>(bytes.size()), &pixels, &w, &h, palette.data()), 0);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(pixels[0], 0);  // black stays 0: no transparency fix here
  // Frame 0's second pixel is index 7, full red, which packs to 0xF800.
  EXPECT_EQ(pixels[1], 0xF800);
  EXPECT_EQ(DecodeEpfImage(bytes.data(), static_cast<int32_t>(bytes.size()), &pixels, &w, &h, palette.data()), -1)
      << "a buffer passed in is refused";
  // The buffer is returned with MemoryMan::Free, matching how the decoder allocated it.
  MemoryMan::Free(pixels);
  pixels = nullptr;
  // Twenty bytes cut into the frame table, so decoding fails.
  EXPECT_EQ(DecodeEpfImage(bytes.data(), 20, &pixels, &w, &h, palette.data()), -1);
  // Frame pixels that reach the end of the pixel area are refused.
  auto tight = qvfmt::BuildEpf({EpfFrame{0, 0, 1, 1, {1}}}, 1, 1);
  PutU32At(tight, 8, 1);
  // The area shrinks to one byte and the image becomes the 12-byte header, that byte and the
  // single 16-byte entry.
  tight.erase(tight.begin() + 13, tight.end() - 16);
  EXPECT_EQ(DecodeEpfImage(tight.data(), static_cast<int32_t>(tight.size()), &pixels, &w, &h, palette.data()), -1);
  EXPECT_EQ(pixels, nullptr);
}

TEST(Epf, FuzzBounded) {
  // Runs 3000 mutations of the seed images through FuzzEpf.
  imgtest::RunMutations(fuzzseeds::Epf(), FuzzEpf, 3000);
}

}  // namespace
