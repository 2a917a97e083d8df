/*
 * Checks DecodePcx16, which turns an 8-bit palette PCX file into a width-by-height buffer of
 * 16-bit pixels, on files built by qvfmt::BuildPcx from index lists and the palette below. Decode
 * wraps the call for input that must succeed and copies the pixels out before freeing the
 * decoder's buffer with MemoryMan::Free. The refusal tests call DecodePcx16 directly, so that they
 * can check that a failure returns -1 and leaves the buffer null. The expected pixels follow the
 * masking, transparency and remap rules traced in the tests.
 */
#include "display/pcxutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/memoryman.h"
#include "display/ImageTestSupport.h"
#include "support/formats/PcxWriter.h"
#include "support/FuzzSeeds.h"

namespace {

// A 768-byte RGB palette, three bytes per index, zero except for the slots the tests read.
std::vector<uint8_t> Palette() {
  std::vector<uint8_t> p(768, 0);
  auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
    p[i * 3] = r;
    p[i * 3 + 1] = g;
    p[i * 3 + 2] = b;
  };
  set(0, 0xFF, 0xFF, 0xFF);  // the transparent slot, white
  set(1, 0xFF, 0, 0);
  set(2, 0, 0, 0);   // black in another slot
  set(3, 7, 7, 7);   // below the 0xF8 mask
  set(4, 0, 0, 0xFF);
  set(200, 0x0F, 0xFF, 0x0F);
  return p;
}

struct Picture {
  std::vector<uint16_t> pixels;
  int32_t width = 0, height = 0;
};

// Expects success, then copies width * height pixels into the Picture and frees the decoder's
// buffer, so the caller owns nothing afterwards; transparent -1 leaves every index visible.
Picture Decode(const std::vector<uint8_t>& bytes, int32_t transparent = -1, const uint8_t* remap = nullptr) {
  Picture pic;
  uint16_t* buffer = nullptr;
  EXPECT_EQ(DecodePcx16(bytes.data(), bytes.size(), &buffer, &pic.width, &pic.height, transparent, remap, nullptr), 0);
  if (buffer) {
    pic.pixels.assign(buffer, buffer + static_cast<size_t>(pic.width) * pic.height);
    MemoryMan::Free(buffer);
  }
  return pic;
}

TEST(Pcx, OddWidthsDropThePaddingByte) {
  imgtest::FakeServices services;
  // 3 wide: every line holds 4 bytes; the fourth (index 200) must not show.
  const std::vector<uint8_t> indices{1, 4, 1, 4, 1, 4};
  const auto bytes = qvfmt::BuildPcx(3, 2, indices, Palette(), 200);
  const Picture pic = Decode(bytes);
  EXPECT_EQ(pic.width, 3);
  EXPECT_EQ(pic.height, 2);
  EXPECT_EQ(pic.pixels, (std::vector<uint16_t>{0xF800, 0x001F, 0xF800, 0x001F, 0xF800, 0x001F}));

  // Runs longer than a line and a width of 1.
  const auto tall = qvfmt::BuildPcx(1, 5, std::vector<uint8_t>(5, 4), Palette(), 4);
  EXPECT_EQ(Decode(tall).pixels, std::vector<uint16_t>(5, 0x001F));
}

TEST(Pcx, TransparencyMaskingAndRemap) {
  imgtest::FakeServices services;
  const auto bytes = qvfmt::BuildPcx(4, 1, {0, 1, 2, 3}, Palette());
  // Visible black comes back as 1, so 0 is left to the transparent index alone.
  EXPECT_EQ(Decode(bytes, 0).pixels, (std::vector<uint16_t>{0, 0xF800, 1, 1}))
      << "index 0 transparent; black elsewhere stays visible; (7, 7, 7) is masked to black";
  EXPECT_EQ(Decode(bytes, -1).pixels, (std::vector<uint16_t>{0xFFDF, 0xF800, 0, 0})) << "green keeps 5 of its 6 bits";
  // 0x0F masks to 0x08 and 0xFF to 0xF8.
  EXPECT_EQ(Decode(qvfmt::BuildPcx(2, 1, {200, 200}, Palette())).pixels[0], 0x0FC1);
  // Four bytes per index: index 1 is drawn as 4 (blue), and index 2 as 0, which is transparent;
  // indices 0 and 3 have zero entries, so they map to 0 as well.
  uint8_t remap[1024] = {};
  remap[1 * 4] = 4;
  remap[2 * 4] = 0;
  EXPECT_EQ(Decode(bytes, 0, remap).pixels, (std::vector<uint16_t>{0, 0x001F, 0, 0}));
}

// The damage uses the header offsets: byte 3 is bits per pixel, 4 is xMin, 8 to 11 are xMax and
// yMax, run data starts at 128, and the last 769 bytes are the marker and the palette.
TEST(Pcx, MalformedVariantsAreRefused) {
  const auto good = qvfmt::BuildPcx(4, 2, std::vector<uint8_t>(8, 1), Palette());
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int result;
  };
  const std::vector<Case> cases = {
      {"no palette marker", [](auto& b) { b[b.size() - 769] = 11; }, -1},
      {"16 bits per pixel", [](auto& b) { b[3] = 16; }, -1},
      {"shorter than header and palette", [](auto& b) { b.resize(500); }, -1},
      {"xMax below xMin", [](auto& b) { b[4] = 9; }, -1},
      {"absurd size",
       [](auto& b) {
         // High bytes of xMax and yMax.
         b[9] = 0xFF;
         b[11] = 0xFF;
       },
       -1},
      // Lines missing: the picture keeps zeros where nothing was decoded.
      {"run data cut short", [](auto& b) { b.erase(b.begin() + 132, b.end() - 769); }, 0},
      {"run count at the end",
       [](auto& b) {
         // 0xC5 has both top bits set, so it is a run count of 5 with no value byte after it; yMax
         // 9 makes the picture ten lines tall.
         b.insert(b.end() - 769, 0xC5);
         b[10] = 9;
       },
       0},
      // More pixels than the run data could give even in runs of 63.
      {"one byte of run data for 8 pixels", [](auto& b) { b.erase(b.begin() + 129, b.end() - 769); }, -1},
      {"no run data", [](auto& b) { b.erase(b.begin() + 128, b.end() - 769); }, -1},
      {"4096 x 4096 in a tiny file", [](auto& b) { std::memcpy(b.data() + 8, "\xFF\x0F\xFF\x0F", 4); }, -1},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    c.damage(bytes);
    // The capacity then ends at the last byte, so a read past it leaves the allocation.
    bytes.shrink_to_fit();
    uint16_t* buffer = nullptr;
    int32_t w = 0, h = 0;
    EXPECT_EQ(DecodePcx16(bytes.data(), bytes.size(), &buffer, &w, &h, -1, nullptr, nullptr), c.result) << c.what;
    // A buffer comes back exactly when the decode succeeds.
    EXPECT_EQ(buffer != nullptr, c.result == 0) << c.what;
    MemoryMan::Free(buffer);
  }
  // A non-null pointer in *out on entry is refused with -1.
  uint16_t other = 0;
  uint16_t* passedIn = &other;
  int32_t w = 0, h = 0;
  EXPECT_EQ(DecodePcx16(good.data(), good.size(), &passedIn, &w, &h, -1, nullptr, nullptr), -1);
}

TEST(Pcx, APictureIsAsLargeAsItsRunDataCanGive) {
  imgtest::FakeServices services;
  // Two runs of 63 in four bytes: the most pixels four bytes can give.
  const auto full = qvfmt::BuildPcx(126, 1, std::vector<uint8_t>(126, 4), Palette());
  // A 128-byte header, four bytes of run data, then the marker and the 768-byte palette.
  ASSERT_EQ(full.size(), 128u + 4 + 769);
  EXPECT_EQ(Decode(full).pixels, std::vector<uint16_t>(126, 0x001F));
  auto wider = full;
  // Byte 8 is the low byte of xMax; one pixel more than four bytes of runs can give is refused.
  wider[8] = 126;  // xMax: 127 pixels
  uint16_t* buffer = nullptr;
  int32_t w = 0, h = 0;
  EXPECT_EQ(DecodePcx16(wider.data(), wider.size(), &buffer, &w, &h, -1, nullptr, nullptr), -1);
  EXPECT_EQ(buffer, nullptr);

  // Run data that could fill the picture but ends after its first line.
  auto cut = qvfmt::BuildPcx(4, 3, std::vector<uint8_t>(12, 1), Palette());
  // Only two bytes of run data remain, and they decode to the first line.
  cut.erase(cut.begin() + 130, cut.end() - 769);
  std::vector<uint16_t> firstLine(12, 0);
  std::fill(firstLine.begin(), firstLine.begin() + 4, 0xF800);
  EXPECT_EQ(Decode(cut).pixels, firstLine) << "the lines not decoded are 0";
}

TEST(Pcx, FuzzBounded) {
  // A bounded mutation run over the PCX seeds through FuzzPcx, with 2000 as its bound.
  imgtest::RunMutations(fuzzseeds::Pcx(), FuzzPcx, 2000);
}

}  // namespace
