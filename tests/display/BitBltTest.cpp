/*
 * Checks the 16-bit blitters and their dispatch table against the reference model in blitref.
 * InitBlitTable fills the function table and the per-format pixel tables. Each copy, blend, fade,
 * grey, scale, layer and run-coded operation is either compared pixel by pixel with a model lambda
 * through Sweep, or run in its per-pixel, packed and vector forms on the same inputs and compared
 * byte for byte. The global switches BlitUseMmx, BlitUseVectorRuns and BlitWideRuns choose the
 * form, and the fixture's TearDown restores them and clears the table after every test. Rectangles
 * are {top, left, bottom, right} and pitches are in bytes.
 */
#include "display/BitBlt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <functional>

#include "BlitReference.h"

// Inside the reference model's namespace rather than a using-directive,
// which would reach the files built in the same batch.
namespace blitref {

namespace {

// Runs one operation on a single pixel pair (1 x 1 rectangle).
uint16_t One(const std::function<void(const uint16_t*, const Rect*, uint16_t*)>& op, uint16_t s,
             uint16_t d) {
  // A 1 x 1 rectangle at the origin; callers pass the pitches, and 2 bytes is one pixel per row.
  const Rect r{0, 0, 1, 1};
  op(&s, &r, &d);
  return d;
}

struct BlitFixture : ::testing::Test {
  // Puts every global switch back to its default and clears the table, so a test that changes the
  // form, the flip flags or the format cannot affect the next one.
  void TearDown() override {
    BlitUseMmx = 1;
    BlitUseVectorRuns = kBlitVectorRunsBuilt;
    BlitWideRuns = 2;
    SetBlitFlipFlags(0, 0);
    ResetBlitTable();
  }
};

using BlitTableTest = BlitFixture;
using BlitCopyTest = BlitFixture;
using BlitBlendTest = BlitFixture;
using BlitRunTest = BlitFixture;

}  // namespace

TEST_F(BlitTableTest, InitFillsEveryEntryInOrderAndResetClears) {
  for (const Fmt& f : kFormats) {
    ASSERT_EQ(InitBlitTable(f.id), 1);
    // InitBlitTable returns 1 for both listed formats, records the id as the current pixel format
    // and switches the packed form on.
    EXPECT_EQ(BlitPixelFormat, f.id);
    EXPECT_EQ(BlitUseMmx, 1);
    const BlitFunctions expected{
        &Blit16Copy,     &Blit16Invert,     &Blit16Keyed,      &Blit16KeyColor,
        &Blit16Half,     &Blit16Grey,       &Blit16GreyKeyed,  &Blit8Copy,
        &Blit8CopyLocal, &Blit8Keyed,       &Blit16Fade,       &Blit16FadeKeyed,
        &Blit16FadeMap,  &Blit16Blend,      &Blit16BlendKeyed, &Blit16BlendMap,
        &Blit16Screen,   &Blit16AlphaLayer, &Blit16RunBlend,   &Blit16RunBlendPtr,
        &Blit16RunFade,  &Blit16RunFadeTwo, &Blit16RunFadeFloor, &Blit16Add};
    // The table is compared as raw bytes, so the struct's members must stay in exactly this order.
    EXPECT_EQ(std::memcmp(&BlitTable, &expected, sizeof expected), 0);
    ASSERT_NE(BlitHalfTable, nullptr);
    // Each mask repeats one channel's bits in four 16-bit lanes. Red and green differ between
    // RGB565 (id 1) and RGB555, and blue is 0x001F in both.
    EXPECT_EQ(MmxChannelMasks[0], f.id == 1 ? 0xF800F800F800F800u : 0x7C007C007C007C00u);
    EXPECT_EQ(MmxChannelMasks[1], f.id == 1 ? 0x07E007E007E007E0u : 0x03E003E003E003E0u);
    EXPECT_EQ(MmxChannelMasks[2], 0x001F001F001F001Fu);
  }
  ResetBlitTable();
  EXPECT_EQ(BlitTable.Blit16Copy, nullptr);
  EXPECT_EQ(BlitTable.Blit16Add, nullptr);
  EXPECT_EQ(BlitHalfTable, nullptr);

  // Another format: the entries are set, the pixel tables are not built.
  EXPECT_EQ(InitBlitTable(3), 0);
  // Id 3 is not one of the formats. The call returns 0 yet still fills the function entries, while
  // the lookup tables stay null.
  EXPECT_NE(BlitTable.Blit16Copy, nullptr);
  EXPECT_EQ(BlitHalfTable, nullptr);
  EXPECT_EQ(BlitLowBitsTable, nullptr);
}

TEST_F(BlitTableTest, PixelTablesHoldTheWeightsTintsAndHalves) {
  ASSERT_EQ(InitBlitTable(1), 1);
  const uint16_t red[] = {0, 5, 10, 14, 19}, green[] = {0, 9, 19, 28}, blue[] = {0, 2, 4, 5, 7};
  // Grey weight of each 5-bit channel value; for example, red 4 weighs 19 and green 3 weighs 28.
  for (int c = 0; c < 5; ++c) EXPECT_EQ(GreyWeightTables[0][c], red[c]) << c;
  for (int c = 0; c < 4; ++c) EXPECT_EQ(GreyWeightTables[1][c], green[c]) << c;
  for (int c = 0; c < 5; ++c) EXPECT_EQ(GreyWeightTables[2][c], blue[c]) << c;
  // The white weights 148 + 291 + 57 add to 496, which is 16 times 31.
  EXPECT_EQ(GreyWeightTables[0][31], 148);
  EXPECT_EQ(GreyWeightTables[1][31], 291);
  EXPECT_EQ(GreyWeightTables[2][31], 57);
  for (int c = 0; c < 32; ++c) {
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_EQ(GreyWeightTables[ch][c], Weight(ch == 0 ? 0.299 : ch == 1 ? 0.587 : 0.114, c));
      // Tint t from 1 to 3 doubles channel t − 1, capped at 31, and leaves the other two channels
      // as they are. With tint 1, a red of 10 becomes 20 and a red of 20 becomes 31.
      for (int t = 0; t < 4; ++t)
        EXPECT_EQ(TintTables[ch][t][c], t == ch + 1 ? std::min(2 * c, 31) : c);
    }
  }
  for (uint32_t i = 0; i < 65536; ++i) {
    // The half table clears each channel's lowest bit before shifting, so no bit falls into the
    // channel below: 0xFFFF gives 0x7BEF. The low-bits table keeps just those lowest bits.
    ASSERT_EQ(BlitHalfTable[i], (i & 0xF7DE) >> 1);
    ASSERT_EQ(BlitLowBitsTable[i], i & 0x0821);
  }
  ASSERT_EQ(InitBlitTable(2), 1);
  for (uint32_t i = 0; i < 65536; ++i) {
    // In RGB555 bit 15 is masked off first, so i and i | 0x8000 map to the same entries.
    ASSERT_EQ(BlitHalfTable[i], ((i & 0x7FFF) & 0x7BDE) >> 1);
    ASSERT_EQ(BlitLowBitsTable[i], (i & 0x7FFF) & 0x0421);
  }
}

// ---------------------------------------------------------------------------
// Copies.

TEST_F(BlitCopyTest, CopiesMatchTheModelInEveryPlacement) {
  // Seed 11; the same 0x1234 serves as the key colour in the cases below.
  const Source<uint16_t> src = RandomSource(11, 0x1234);
  struct Case {
    const char* name;
    Call<uint16_t> call;
    Ref<uint16_t> ref;
  };
  // Each model takes the source and destination pixel, the pixel's column and row in the rectangle
  // and whether the draw is mirrored, and returns the expected destination pixel.
  const Case cases[] = {
      {"copy", [](auto... a) { Blit16Copy(a...); }, [](uint16_t s, uint16_t, int, int, bool) { return s; }},
      {"invert", [](auto... a) { Blit16Invert(a...); },
       [](uint16_t s, uint16_t, int, int, bool) { return static_cast<uint16_t>(~s); }},
      {"keyed", [](auto... a) { Blit16Keyed(a...); },
       [](uint16_t s, uint16_t d, int, int, bool) { return s == 0 ? d : s; }},
      {"key colour 0x1234",
       [](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
          uint32_t dp, int32_t m, int32_t f) { Blit16KeyColor(s, r, sp, 0x1234, d, x, y, dp, m, f); },
       [](uint16_t s, uint16_t d, int, int, bool) { return s == 0x1234 ? d : s; }},
  };
  // Each format, with the packed form on, runs every case through Sweep under its name for failure
  // messages.
  for (const Fmt& f : kFormats)
    for (const Case& c : cases) Sweep<uint16_t>(f, true, src, c.call, c.ref, c.name);
}

TEST_F(BlitCopyTest, EightBitCopiesGoThroughThePaletteAndSkipOnlyIndexZero) {
  Source<uint8_t> src;
  std::mt19937 rng(5);
  // Indices run 0 to 8, so index 0 and the zeroed palette entry 5 both occur often.
  for (auto& p : src.px) p = static_cast<uint8_t>(rng() % 9);  // many zeros and fives
  uint16_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(0x1000 + i * 3);
  palette[0] = 0xBEEF;  // written by the plain copies, never by the keyed one
  palette[5] = 0;       // a zero entry is written like any other
  struct Case {
    const char* name;
    void (*fn)(const void*, const Rect*, uint32_t, const uint16_t*, void*, uint32_t, uint32_t,
               uint32_t, int32_t, int32_t);
    bool keyed;
  };
  const Case cases[] = {{"8-bit copy", &Blit8Copy, false},
                        {"8-bit local copy", &Blit8CopyLocal, false},
                        {"8-bit keyed", &Blit8Keyed, true}};
  for (const Case& c : cases) {
    // RGB565 only: the model is a palette lookup, so the expected pixel does not depend on the
    // format.
    Sweep<uint8_t>(
        k565, true, src,
        [&](const uint8_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
            uint32_t dp, int32_t m, int32_t f) { c.fn(s, r, sp, palette, d, x, y, dp, m, f); },
        [&](uint8_t s, uint16_t d, int, int, bool) { return c.keyed && s == 0 ? d : palette[s]; },
        c.name);
  }
  // A null palette draws nothing.
  uint16_t d = 7;
  const uint8_t s = 1;
  const Rect r{0, 0, 1, 1};
  Blit8Copy(&s, &r, 1, nullptr, &d, 0, 0, 2, 0, 0);
  EXPECT_EQ(d, 7);
}

// The 8-bit copies, plain and keyed, mirrored or not, upright and flipped,
// give the same bytes per pixel and in the vector form (where the processor
// has it), on rows of every width from 1 to 70 at odd starts: onto another
// buffer, and onto memory that holds the source's own bytes.
TEST_F(BlitCopyTest, EightBitVectorAndScalarCopiesGiveTheSameBytes) {
  // Both buffers have rows of 80 pixels; the destination pitch is 160 bytes because its pixels are
  // two bytes wide.
  constexpr int32_t kPitch = 80, kH = 3;
  std::mt19937 rng(808);
  uint16_t palette[256];
  for (auto& p : palette) p = static_cast<uint16_t>(rng());
  using Fn = void (*)(const void*, const Rect*, uint32_t, const uint16_t*, void*, uint32_t, uint32_t, uint32_t, int32_t,
                      int32_t);
  const std::pair<const char*, Fn> fns[] = {{"copy", &Blit8Copy}, {"keyed", &Blit8Keyed}};
  for (int32_t w = 1; w <= 70; ++w) {
    std::vector<uint8_t> src(kPitch * kH);
    // About a third of the source indices are 0, the index the keyed copy skips.
    for (auto& p : src) p = static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng());
    std::vector<uint16_t> base(kPitch * kH);
    for (auto& p : base) p = static_cast<uint16_t>(rng());
    // An odd left edge from 1 to 7, pulled back for wide rows so that the row still fits in 80
    // pixels.
    const int32_t left = static_cast<int32_t>(2 * (rng() % 4) + 1);
    const uint32_t dx = static_cast<uint32_t>(rng() % 7);
    const Rect r{0, std::min(left, kPitch - w), kH, std::min(left, kPitch - w) + w};
    for (const auto& [name, fn] : fns)
      for (int32_t mirror = 0; mirror < 2; ++mirror)
        for (int32_t flip = 0; flip < 2; ++flip) {
          std::vector<uint16_t> out[2][2];
          for (int form = 0; form < 2; ++form) {
            // Form 0 is the per-pixel loop and form 1 the vector form; both must give the same
            // result for the same placement.
            BlitUseVectorRuns = form;
            out[form][0] = base;
            fn(src.data(), &r, kPitch, palette, out[form][0].data(), dx, 0, kPitch * 2, mirror, flip);
            // The source's bytes at the start of the destination's rows.
            out[form][1] = base;
            uint8_t* bytes = reinterpret_cast<uint8_t*>(out[form][1].data());
            // Each destination row's first 80 bytes receive the source row, so the copy reads
            // bytes from the same memory it writes 16-bit pixels into. The source pitch then
            // equals the destination's 160 bytes.
            for (int32_t y = 0; y < kH; ++y) std::memcpy(bytes + y * kPitch * 2, src.data() + y * kPitch, kPitch);
            fn(bytes, &r, kPitch * 2, palette, bytes, dx, 0, kPitch * 2, mirror, flip);
          }
          // Placement 0 is the separate buffer and placement 1 the shared memory.
          for (int k = 0; k < 2; ++k)
            ASSERT_EQ(out[0][k], out[1][k])
                << name << " width " << w << " mirror " << mirror << " flip " << flip << " placement " << k;
        }
  }
}

TEST_F(BlitCopyTest, WorkedCopyCases) {
  ASSERT_EQ(InitBlitTable(2), 1);
  // Invert sets bit 15 in RGB555 too.
  EXPECT_EQ(One([](auto s, auto r, auto d) { Blit16Invert(s, r, 2, d, 0, 0, 2, 0, 0); }, 0, 5), 0xFFFF);
  // Key 0xFFFF copies zeros as well.
  EXPECT_EQ(One([](auto s, auto r, auto d) { Blit16KeyColor(s, r, 2, 0xFFFF, d, 0, 0, 2, 0, 0); }, 0, 5), 0);
  // A source pixel equal to the key leaves the destination's 5.
  EXPECT_EQ(One([](auto s, auto r, auto d) { Blit16KeyColor(s, r, 2, 0xFFFF, d, 0, 0, 2, 0, 0); }, 0xFFFF, 5), 5);
  // Mirror and flip together put the top-left source pixel bottom-right.
  const uint16_t src[4] = {1, 2, 3, 4};
  uint16_t dst[4] = {};
  const Rect r{0, 0, 2, 2};
  // A source pitch of 4 bytes holds two pixels per row; mirror 1 and flip 1 reverse both the
  // columns and the rows.
  Blit16Copy(src, &r, 4, dst, 0, 0, 4, 1, 1);
  EXPECT_EQ(dst[3], 1);
  EXPECT_EQ(dst[0], 4);
  // A rectangle copied onto itself stays as it is.
  uint16_t same[4] = {9, 8, 7, 6};
  // Source and destination are the same memory at the same place.
  Blit16Copy(same, &r, 4, same, 0, 0, 4, 0, 0);
  EXPECT_EQ(same[0], 9);
  EXPECT_EQ(same[3], 6);
}

// ---------------------------------------------------------------------------
// Blends and table-driven effects: every operation against the model, in both
// formats, through the packed forms (unmirrored) and the per-pixel forms.

namespace {
struct BlendCase {
  const char* name;
  Call<uint16_t> call;
  // The model is made per format and per packed flag, because the grey cases choose their formula
  // by both.
  std::function<Ref<uint16_t>(const Fmt&, bool packed)> ref;
};
}  // namespace

TEST_F(BlitBlendTest, EveryBlendMatchesTheModel) {
  const uint16_t key = 0x5A5A, colour = 0x9C3E;
  const Source<uint16_t> src = RandomSource(21, key);
  const Map levels = RandomMap(22, 41);   // includes levels above 32
  const Map alpha = RandomMap(23, 65536);
  const void* lm = levels.Base();
  const void* am = alpha.Base();
  // Each case pairs the call with a model factory; the captured maps give the per-pixel level or
  // alpha by column and row.
  std::vector<BlendCase> cases = {
      {"half", [](auto... a) { Blit16Half(a...); },
       [](const Fmt& f, bool) -> Ref<uint16_t> {
         return [&f](uint16_t s, uint16_t d, int, int, bool) { return s == 0 ? d : Half(f, s, d); };
       }},
      {"screen", [](auto... a) { Blit16Screen(a...); },
       [](const Fmt& f, bool) -> Ref<uint16_t> {
         return [&f](uint16_t s, uint16_t d, int, int, bool) { return Screen(f, s, d); };
       }},
      {"add", [](auto... a) { Blit16Add(a...); },
       [](const Fmt& f, bool) -> Ref<uint16_t> {
         return [&f](uint16_t s, uint16_t d, int, int, bool) { return Add(f, s, d); };
       }},
      {"fade map",
       [lm](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
            uint32_t dp, int32_t m, int32_t f) {
         Blit16FadeMap(s, r, sp, colour, d, x, y, dp, lm, Map::kPitch, m, f);
       },
       [&levels](const Fmt& f, bool) -> Ref<uint16_t> {
         return [&](uint16_t s, uint16_t, int i, int j, bool) {
           return Mix(f, s, colour, levels.At(i, j));
         };
       }},
      {"blend map",
       [lm](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
            uint32_t dp, int32_t m, int32_t f) {
         Blit16BlendMap(s, r, sp, d, x, y, dp, lm, Map::kPitch, m, f);
       },
       [&levels](const Fmt& f, bool) -> Ref<uint16_t> {
         return [&](uint16_t s, uint16_t d, int i, int j, bool) { return Mix(f, s, d, levels.At(i, j)); };
       }},
      {"alpha layer",
       [am](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
            uint32_t dp, int32_t m, int32_t f) {
         Blit16AlphaLayer(s, r, sp, d, x, y, dp, am, Map::kPitch, m, f);
       },
       [&alpha](const Fmt& f, bool) -> Ref<uint16_t> {
         return [&](uint16_t s, uint16_t d, int i, int j, bool) { return Layer(f, s, d, alpha.At(i, j)); };
       }},
  };
  // Tint 9 lies past the three channel tints and is swept as well.
  for (uint32_t tint : {0u, 1u, 2u, 3u, 9u}) {
    cases.push_back(
        {"grey",
         [tint](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
                uint32_t dp, int32_t m, int32_t f) { Blit16Grey(s, r, sp, d, x, y, dp, tint, m, f); },
         [tint](const Fmt& f, bool packed) -> Ref<uint16_t> {
           return [&f, tint, packed](uint16_t s, uint16_t, int, int, bool mirrored) {
             // Only the packed form drawing unmirrored uses the packed grey formula; mirrored
             // draws use the per-pixel one.
             return packed && !mirrored ? GreyPacked(f, s, tint) : GreyPerPixel(f, s, tint);
           };
         }});
    cases.push_back(
        {"grey keyed",
         [tint](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
                uint32_t dp, int32_t m, int32_t f) {
           Blit16GreyKeyed(s, r, sp, key, d, x, y, dp, tint, m, f);
         },
         [tint](const Fmt& f, bool packed) -> Ref<uint16_t> {
           return [&f, tint, packed](uint16_t s, uint16_t d, int, int, bool mirrored) {
             if (s == key) return d;
             return packed && !mirrored ? GreyPacked(f, s, tint) : GreyPerPixel(f, s, tint);
           };
         }});
  }
  // Levels 32 and 40 cover the top of the range and beyond it, alongside 0, 1 and 13.
  for (uint16_t level : {0, 1, 13, 31, 32, 40}) {
    cases.push_back(
        {"fade",
         [level](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
                 uint32_t dp, int32_t m, int32_t f) {
           Blit16Fade(s, r, sp, colour, d, x, y, dp, level, m, f);
         },
         [level](const Fmt& f, bool) -> Ref<uint16_t> {
           return [&f, level](uint16_t s, uint16_t, int, int, bool) { return Mix(f, s, colour, level); };
         }});
    cases.push_back(
        {"fade keyed",
         [level](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
                 uint32_t dp, int32_t m, int32_t f) {
           Blit16FadeKeyed(s, r, sp, colour, key, d, x, y, dp, level, m, f);
         },
         [level](const Fmt& f, bool) -> Ref<uint16_t> {
           return [&f, level](uint16_t s, uint16_t d, int, int, bool) {
             return s == key ? d : Mix(f, s, colour, level);
           };
         }});
    cases.push_back(
        {"blend",
         [level](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
                 uint32_t dp, int32_t m, int32_t f) { Blit16Blend(s, r, sp, d, x, y, dp, level, m, f); },
         [level](const Fmt& f, bool) -> Ref<uint16_t> {
           return [&f, level](uint16_t s, uint16_t d, int, int, bool) { return Mix(f, s, d, level); };
         }});
    cases.push_back(
        {"blend keyed",
         [level](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
                 uint32_t dp, int32_t m, int32_t f) {
           Blit16BlendKeyed(s, r, sp, key, d, x, y, dp, level, m, f);
         },
         [level](const Fmt& f, bool) -> Ref<uint16_t> {
           return [&f, level](uint16_t s, uint16_t d, int, int, bool) {
             return s == key ? d : Mix(f, s, d, level);
           };
         }});
  }
  // Every format, in both the packed and per-pixel forms, with every case.
  for (const Fmt& f : kFormats)
    for (bool packed : {true, false})
      for (const BlendCase& c : cases) Sweep<uint16_t>(f, packed, src, c.call, c.ref(f, packed), c.name);
}

TEST_F(BlitBlendTest, WorkedValuesInRgb565) {
  ASSERT_EQ(InitBlitTable(1), 1);
  auto half = [](auto s, auto r, auto d) { Blit16Half(s, r, 2, d, 0, 0, 2, 0, 0); };
  // Half of white and black: (0xFFFF & 0xF7DE) >> 1 = 0x7BEF.
  EXPECT_EQ(One(half, 0xFFFF, 0x0000), 0x7BEF);
  // Halving either input alone gives 0, yet the result is 0x0821: the lowest bits that both pixels
  // share survive.
  EXPECT_EQ(One(half, 0x0821, 0x0821), 0x0821);
  auto blend = [](uint16_t level) {
    return [level](auto s, auto r, auto d) { Blit16Blend(s, r, 2, d, 0, 0, 2, level, 0, 0); };
  };
  // Level 16 of 32 gives the same half as above.
  EXPECT_EQ(One(blend(16), 0xFFFF, 0x0000), 0x7BEF);
  // Pure red over pure blue at level 16: red 31 becomes 15 (0x7800) and blue 31 becomes 15
  // (0x000F).
  EXPECT_EQ(One(blend(16), 0xF800, 0x001F), 0x780F);
  // Level 0 keeps the destination, and level 32 takes the source.
  EXPECT_EQ(One(blend(0), 0x1234, 0x4321), 0x4321);
  EXPECT_EQ(One(blend(32), 0x1234, 0x4321), 0x1234);
  auto fade = [](uint16_t colour, uint16_t level) {
    return [=](auto s, auto r, auto d) { Blit16Fade(s, r, 2, colour, d, 0, 0, 2, level, 0, 0); };
  };
  // Fading white to black at level 8, rounding down: red 31·8/32 = 7, green 63·8/32 = 15, blue 7.
  // That gives (7 << 11) | (15 << 5) | 7 = 0x39E7.
  EXPECT_EQ(One(fade(0, 8), 0xFFFF, 0), 0x39E7);
  // At level 0 the colour replaces the source entirely.
  EXPECT_EQ(One(fade(0xABCD, 0), 0xFFFF, 0), 0xABCD);
  auto screen = [](auto s, auto r, auto d) { Blit16Screen(s, r, 2, d, 0, 0, 2, 0, 0); };
  // Screen of mid-grey with itself: red and blue go from 16 to 24 and green from 32 to 48. Black
  // leaves the destination unchanged, and white gives white.
  EXPECT_EQ(One(screen, 0x8410, 0x8410), 0xC618);
  EXPECT_EQ(One(screen, 0x0000, 0x1234), 0x1234);
  EXPECT_EQ(One(screen, 0xFFFF, 0x1234), 0xFFFF);
  auto add = [](auto s, auto r, auto d) { Blit16Add(s, r, 2, d, 0, 0, 2, 0, 0); };
  // Sums saturate per channel. Red 31 + 31 stays 31 without carrying into green, and 16 + 16 red,
  // 32 + 32 green and 16 + 16 blue all clamp, giving white.
  EXPECT_EQ(One(add, 0xF800, 0xF800), 0xF800);
  EXPECT_EQ(One(add, 0x8410, 0x8410), 0xFFFF);
  auto layer = [](uint16_t a) {
    return [a](auto s, auto r, auto d) { Blit16AlphaLayer(s, r, 2, d, 0, 0, 2, &a, 2, 0, 0); };
  };
  // With alpha 0x7FFF the white destination adds only 1 to green (0x8410 becomes 0x8430, and black
  // becomes 0x0020). Alpha 0 adds it whole: 0x8410 + 0x0841 = 0x8C51, with channels 17, 34 and 17.
  EXPECT_EQ(One(layer(0x7FFF), 0x8410, 0xFFFF), 0x8430);
  EXPECT_EQ(One(layer(0x7FFF), 0x0000, 0xFFFF), 0x0020);
  EXPECT_EQ(One(layer(0), 0x8410, 0x0841), 0x8C51);  // alpha 0 adds
  auto grey = [](uint32_t tint, int32_t mirror) {
    return [=](auto s, auto r, auto d) { Blit16Grey(s, r, 2, d, 0, 0, 2, tint, mirror, 0); };
  };
  // White greys to level 31, with green doubled to 62 (0xFFDF), in both forms.
  EXPECT_EQ(One(grey(0, 0), 0xFFFF, 0), 0xFFDF);
  EXPECT_EQ(One(grey(0, 1), 0xFFFF, 0), 0xFFDF);
  // Tint 1 keeps red at 31.
  EXPECT_EQ(One(grey(1, 0), 0xFFFF, 0) >> 11, 31);
  // Blue 26 alone: level 3 in the packed form, level 2 in the per-pixel form.
  EXPECT_EQ(One(grey(0, 0), 26, 0), (3 << 11) | (3 << 6) | 3);
  EXPECT_EQ(One(grey(0, 1), 26, 0), (2 << 11) | (2 << 6) | 2);
}

TEST_F(BlitBlendTest, Rgb555IgnoresBit15) {
  ASSERT_EQ(InitBlitTable(2), 1);
  auto half = [](auto s, auto r, auto d) { Blit16Half(s, r, 2, d, 0, 0, 2, 0, 0); };
  for (uint16_t s : {0x1234, 0x7FFF, 0x0421}) {
    // Setting bit 15 on either input changes nothing in RGB555.
    EXPECT_EQ(One(half, s | 0x8000, 0x2345), One(half, s, 0x2345));
    EXPECT_EQ(One(half, s, 0x2345 | 0x8000), One(half, s, 0x2345));
  }
}

TEST_F(BlitBlendTest, InPlaceKeyedFadeLeavesTransparentPixels) {
  for (int32_t useMmx : {1, 0}) {
    ASSERT_EQ(InitBlitTable(1), 1);
    // The packed and per-pixel forms must both leave key pixels alone when drawing onto their own
    // source.
    BlitUseMmx = useMmx;
    constexpr int W = 41, H = 3;
    std::mt19937 rng(8);
    std::vector<uint16_t> canvas(W * H), expected(W * H);
    for (auto& p : canvas) p = rng() % 3 == 0 ? 0 : static_cast<uint16_t>(rng());
    // Key and fade colour are both 0, so zero pixels stay 0 and every other pixel is mixed with
    // black at level 8.
    for (int i = 0; i < W * H; ++i) expected[i] = canvas[i] == 0 ? 0 : Mix(k565, canvas[i], 0, 8);
    const Rect r{0, 0, H, W};
    Blit16FadeKeyed(canvas.data(), &r, W * 2, 0, 0, canvas.data(), 0, 0, W * 2, 8, 0, 0);
    EXPECT_EQ(canvas, expected) << useMmx;
  }
}

TEST_F(BlitBlendTest, OutsideTheTableScaleAndSimpleLayer) {
  for (const Fmt& f : kFormats) {
    ASSERT_EQ(InitBlitTable(f.id), 1);
    const Source<uint16_t> src = RandomSource(31);
    const Map alpha = RandomMap(32, 65536);
    for (int flip = 0; flip < 2; ++flip) {
      SetBlitFlipFlags(0, flip);
      // Factor 32 on every channel, 64 on every channel, and three unequal factors up to 3000.
      for (auto [fr, fg, fb] : {std::array<uint16_t, 3>{32, 32, 32}, {64, 64, 64}, {7, 40, 3000}}) {
        std::vector<uint16_t> dst(kDstPitchPx * kDstH, 0xCCCC);
        const Rect r{kTop, kLeft, kTop + 4, kLeft + 9};
        Blit16ScaleChannels(src.px.data(), &r, kSrcPitchPx * 2, dst.data(), kX, kY, kDstPitchPx * 2, fr, fg, fb);
        // With the flip flag the rows come out bottom-up: source row j lands on destination row 3
        // − j.
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 9; ++i)
            ASSERT_EQ(dst[(kY + (flip ? 3 - j : j)) * kDstPitchPx + kX + i], Scale(f, src.At(i, j), fr, fg, fb));
        // A pixel outside the target keeps its fill.
        EXPECT_EQ(dst[0], 0xCCCC);
      }
    }
    SetBlitFlipFlags(0, 0);
    std::vector<uint16_t> dst(kDstPitchPx * kDstH, 0x4321);
    const Rect r{kTop, kLeft, kTop + 3, kLeft + 7};
    // This call takes no mirror or flip arguments; the destination starts as 0x4321 everywhere.
    Blit16AlphaLayerSimple(src.px.data(), &r, kSrcPitchPx * 2, dst.data(), kX, kY, kDstPitchPx * 2,
                           alpha.Base(), Map::kPitch);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 7; ++i)
        ASSERT_EQ(dst[(kY + j) * kDstPitchPx + kX + i], Layer(f, src.At(i, j), 0x4321, alpha.At(i, j)));
  }
  // Scale 32 keeps RGB565 pixels; 64 doubles up to the maximum.
  ASSERT_EQ(InitBlitTable(1), 1);
  auto scale = [](uint16_t k) {
    return [k](auto s, auto r, auto d) { Blit16ScaleChannels(s, r, 2, d, 0, 0, 2, k, k, k); };
  };
  // Each channel is multiplied by factor/32 and capped. 0x2104 (4, 8, 4) doubles to 0x4208 (8, 16,
  // 8), and 0x8410 doubles past the top to white.
  EXPECT_EQ(One(scale(32), 0x8410, 0), 0x8410);
  EXPECT_EQ(One(scale(64), 0x2104, 0), 0x4208);
  EXPECT_EQ(One(scale(64), 0x8410, 0), 0xFFFF);
}

// Packed and per-pixel forms agree on random pixels at every level, on rows
// long enough to use the wide steps and their tails.
TEST_F(BlitBlendTest, PackedAndPerPixelFormsAgree) {
  std::mt19937 rng(99);
  constexpr int W = 67, H = 3;
  std::vector<uint16_t> src(W * H), map(W * H), base(W * H);
  for (auto& p : src) p = static_cast<uint16_t>(rng());
  for (auto& p : base) p = static_cast<uint16_t>(rng());
  const Rect r{0, 0, H, W};
  // Draws onto two copies of base, packed then per-pixel, and reports whether they agree; the
  // packed switch is turned back on afterwards.
  auto both = [&](const std::function<void(uint16_t*)>& draw) {
    std::vector<uint16_t> a = base, b = base;
    BlitUseMmx = 1;
    draw(a.data());
    BlitUseMmx = 0;
    draw(b.data());
    BlitUseMmx = 1;
    return a == b;
  };
  for (const Fmt& f : kFormats) {
    ASSERT_EQ(InitBlitTable(f.id), 1);
    // Level 33 lies past the top level, so both forms must also agree outside the range.
    for (uint16_t level = 0; level <= 33; ++level) {
      for (auto& p : map) p = static_cast<uint16_t>(rng() % 33);
      const uint16_t colour = static_cast<uint16_t>(rng());
      // The key is a pixel of the source, so keyed draws always find some key pixels.
      const uint16_t key = src[level];
      for (int flip = 0; flip < 2; ++flip) {
        EXPECT_TRUE(both([&](uint16_t* d) { Blit16Fade(src.data(), &r, W * 2, colour, d, 0, 0, W * 2, level, 0, flip); }));
        EXPECT_TRUE(both([&](uint16_t* d) { Blit16FadeKeyed(src.data(), &r, W * 2, colour, key, d, 0, 0, W * 2, level, 0, flip); }));
        EXPECT_TRUE(both([&](uint16_t* d) { Blit16Blend(src.data(), &r, W * 2, d, 0, 0, W * 2, level, 0, flip); }));
        EXPECT_TRUE(both([&](uint16_t* d) { Blit16BlendKeyed(src.data(), &r, W * 2, key, d, 0, 0, W * 2, level, 0, flip); }));
        EXPECT_TRUE(both([&](uint16_t* d) { Blit16FadeMap(src.data(), &r, W * 2, colour, d, 0, 0, W * 2, map.data(), W * 2, 0, flip); }));
        EXPECT_TRUE(both([&](uint16_t* d) { Blit16BlendMap(src.data(), &r, W * 2, d, 0, 0, W * 2, map.data(), W * 2, 0, flip); }));
      }
    }
    // Random 16-bit values serve as the alpha map for the layer.
    for (auto& p : map) p = static_cast<uint16_t>(rng());
    EXPECT_TRUE(both([&](uint16_t* d) { Blit16Screen(src.data(), &r, W * 2, d, 0, 0, W * 2, 0, 0); }));
    EXPECT_TRUE(both([&](uint16_t* d) { Blit16Add(src.data(), &r, W * 2, d, 0, 0, W * 2, 0, 0); }));
    EXPECT_TRUE(both([&](uint16_t* d) { Blit16AlphaLayer(src.data(), &r, W * 2, d, 0, 0, W * 2, map.data(), W * 2, 0, 0); }));
  }
  // Keyed copies of every width the packed form's steps of sixteen, eight and
  // single pixels split differently, a quarter of the source transparent.
  std::vector<uint16_t> keyed = src;
  for (auto& p : keyed)
    if (rng() % 4 == 0) p = 0;
  // With steps of 16, 8 and 1 these widths split differently; for example, 47 is two sixteens, an
  // eight and seven singles, and 67 is four sixteens and three singles.
  for (int32_t w : {1, 7, 8, 9, 16, 23, 24, 31, 32, 33, 47, 48, 64, 67}) {
    SCOPED_TRACE(testing::Message() << "width " << w);
    const Rect part{0, 0, H, w};
    EXPECT_TRUE(both([&](uint16_t* d) { Blit16Keyed(keyed.data(), &part, W * 2, d, 0, 0, W * 2, 0, 0); }));
    // The key colour is taken from a source pixel, and the draw is flipped.
    EXPECT_TRUE(both([&](uint16_t* d) { Blit16KeyColor(keyed.data(), &part, W * 2, keyed[5], d, 0, 0, W * 2, 0, 1); }));
    // Mirrored, upright and flipped, onto another buffer and onto rows of
    // its own source a few pixels on.
    for (int32_t flip = 0; flip < 2; ++flip) {
      SCOPED_TRACE(testing::Message() << "flip " << flip);
      EXPECT_TRUE(
          both([&](uint16_t* d) { Blit16Keyed(keyed.data(), &part, W * 2, d, (W - w) / 2, 0, W * 2, 1, flip); }));
      EXPECT_TRUE(both([&](uint16_t* d) {
        std::copy(keyed.begin(), keyed.end(), d);
        // Source and destination share one buffer; when flipped, the destination is shifted by a
        // third of the spare width.
        Blit16KeyColor(d, &part, W * 2, keyed[5], d, flip * (W - w) / 3, 0, W * 2, 1, flip);
      }));
    }
    // Unmirrored onto rows of its own source a few pixels on: nearer than a
    // step and further.
    for (uint32_t on : {3u, 33u}) {
      // Widths that would run past the row are left out.
      if (w + static_cast<int32_t>(on) > W) continue;
      SCOPED_TRACE(testing::Message() << on << " pixels on");
      EXPECT_TRUE(both([&](uint16_t* d) {
        std::copy(keyed.begin(), keyed.end(), d);
        Blit16Keyed(d, &part, W * 2, d, on, 0, W * 2, 0, 0);
      }));
    }
  }
}

// The blends and fades at one level, the 50 percent blend and the sum in every form:
// per-pixel, the packed loops and the vector form in SSE2, AVX2 and AVX-512
// (each where the processor has it, else the next narrower), at every level,
// on rows of every width up to past two AVX-512 steps at odd starts, a part
// of the source transparent; into another buffer, in place, and onto the same
// rows a few pixels on (each source pixel read after the pixels before it are
// written).
TEST_F(BlitBlendTest, EveryFormOfTheLevelBlendsGivesTheSameBytes) {
  constexpr int kPitch = 96, kH = 3;
  constexpr uint32_t kPitchBytes = kPitch * 2;
  std::mt19937 rng(132);
  std::vector<int32_t> widths;
  for (int32_t w = 1; w <= 33; ++w) widths.push_back(w);
  // Every width up to 33, then around and past 64 pixels at 47, 63, 64, 65 and 80.
  for (int32_t w : {47, 63, 64, 65, 80}) widths.push_back(w);
  using Op = std::function<void(const uint16_t* s, const Rect& r, uint16_t* d, uint32_t dx)>;
  for (const Fmt& f : kFormats) {
    ASSERT_EQ(InitBlitTable(f.id), 1);
    for (uint16_t level = 0; level <= 33; ++level) {
      const uint16_t key = static_cast<uint16_t>(rng()), colour = static_cast<uint16_t>(rng());
      const std::vector<std::pair<const char*, Op>> ops = {
          {"blend", [&](const uint16_t* s, const Rect& r, uint16_t* d,
                        uint32_t dx) { Blit16Blend(s, &r, kPitchBytes, d, dx, 0, kPitchBytes, level, 0, 0); }},
          {"blend keyed",
           [&](const uint16_t* s, const Rect& r, uint16_t* d, uint32_t dx) {
             Blit16BlendKeyed(s, &r, kPitchBytes, key, d, dx, 0, kPitchBytes, level, 0, 0);
           }},
          {"fade", [&](const uint16_t* s, const Rect& r, uint16_t* d,
                       uint32_t dx) { Blit16Fade(s, &r, kPitchBytes, colour, d, dx, 0, kPitchBytes, level, 0, 0); }},
          {"fade keyed",
           [&](const uint16_t* s, const Rect& r, uint16_t* d, uint32_t dx) {
             Blit16FadeKeyed(s, &r, kPitchBytes, colour, key, d, dx, 0, kPitchBytes, level, 0, 0);
           }},
          {"half", [&](const uint16_t* s, const Rect& r, uint16_t* d,
                       uint32_t dx) { Blit16Half(s, &r, kPitchBytes, d, dx, 0, kPitchBytes, 0, 0); }},
          {"add", [&](const uint16_t* s, const Rect& r, uint16_t* d,
                      uint32_t dx) { Blit16Add(s, &r, kPitchBytes, d, dx, 0, kPitchBytes, 0, 0); }},
      };
      for (int32_t w : widths) {
        std::vector<uint16_t> src(kPitch * kH), base(kPitch * kH);
        for (auto& p : src) {
          const uint32_t v = rng();
          // A sixth of the pixels are 0 and a sixth are the key; the rest come from the higher
          // bits of the random draw.
          p = v % 6 == 0 ? 0 : v % 6 == 1 ? key : static_cast<uint16_t>(v >> 8);
        }
        for (auto& p : base) p = static_cast<uint16_t>(rng());
        const int32_t left = static_cast<int32_t>(rng() % 5);
        const uint32_t dx = rng() % 5, shift = 1 + rng() % 8;
        const Rect r{0, left, kH, left + w};
        for (const auto& [name, op] : ops) {
          // Into another buffer, in place, and a few pixels on in place.
          std::vector<uint16_t> out[3][5];
          for (int form = 0; form < 5; ++form) {
            // Form 0 is per-pixel and form 1 is packed with the vector form off. Forms 2 to 4 use
            // the vector form with BlitWideRuns 0, 1 and 2, the widths named in the comment above.
            BlitUseMmx = form > 0;
            BlitUseVectorRuns = form > 1;
            BlitWideRuns = form - 2;
            out[0][form] = base;
            op(src.data(), r, out[0][form].data(), dx);
            out[1][form] = src;
            // In place at the source's own columns, then 1 to 8 pixels to the right, so the draw
            // reads pixels it may already have written.
            op(out[1][form].data(), r, out[1][form].data(), static_cast<uint32_t>(left));
            out[2][form] = src;
            op(out[2][form].data(), r, out[2][form].data(), static_cast<uint32_t>(left) + shift);
          }
          // Every form must equal the per-pixel result in each placement.
          for (int form = 1; form < 5; ++form)
            for (int k = 0; k < 3; ++k)
              ASSERT_EQ(out[k][0], out[k][form]) << name << " " << f.name << " level " << level << " width " << w
                                                 << " form " << form << " placement " << k;
        }
      }
    }
  }
}

// The two grey formulas differ for about 4 percent of the colours.
TEST_F(BlitBlendTest, GreyFormsDifferOnAFewColours) {
  ASSERT_EQ(InitBlitTable(2), 1);
  std::vector<uint16_t> all(32768), a(32768), b(32768);
  for (int i = 0; i < 32768; ++i) all[i] = static_cast<uint16_t>(i);
  const Rect r{0, 0, 1, 32768};
  // One row holding all 32768 RGB555 colours; the second call mirrors, which makes it use the
  // per-pixel formula.
  Blit16Grey(all.data(), &r, 65536, a.data(), 0, 0, 65536, 0, 0, 0);
  Blit16Grey(all.data(), &r, 65536, b.data(), 0, 0, 65536, 0, 1, 0);
  int differ = 0;
  // The mirrored output is reversed, so colour i sits at 32767 − i.
  for (int i = 0; i < 32768; ++i) differ += a[i] != b[32767 - i];
  // Between 983 and 1638 of the colours must differ.
  EXPECT_GT(differ, 32768 * 3 / 100);
  EXPECT_LT(differ, 32768 * 5 / 100);
}

// ---------------------------------------------------------------------------
// Run-coded levels.

namespace {
// Codes of each of the eight source rows, random and sometimes short of the
// row (the rest of such a row is at level 0).
struct Runs {
  std::vector<std::vector<uint16_t>> codes;
  RunLevelStream stream;
  explicit Runs(uint32_t seed) {
    std::mt19937 rng(seed);
    codes.resize(kSrcH);
    std::vector<RunLevelRow> rows;
    for (auto& row : codes) {
      const int n = static_cast<int>(rng() % 9);
      // Each code is length << 8 | level: runs of 0 to 5 pixels at levels 0 to 39, including
      // levels past 32.
      for (int k = 0; k < n; ++k)
        row.push_back(static_cast<uint16_t>((rng() % 6) << 8 | rng() % 40));
    }
    for (auto& row : codes) rows.push_back({row.data(), static_cast<uint32_t>(row.size())});
    stream = RunLevelStream::FromRows(std::move(rows));
  }
  int Level(int i, int j, uint8_t fl, uint8_t flv, uint16_t skip) const {
    // The level comes from the row at kTop + j, at position skip + kLeft + i wrapped to 16 bits.
    // fl and flv are passed through as the length and level of the first run.
    return RunLevelAt(fl, flv, codes[kTop + j], (uint32_t{skip} + kLeft + i) & 0xFFFF);
  }
};
}  // namespace

TEST_F(BlitRunTest, RunBlittersMatchTheModelMirroredToo) {
  const Source<uint16_t> src = RandomSource(41);
  const Runs a(42), b(43);
  const uint16_t colour = 0x7BCD;
  struct Params {
    uint8_t fl, flv;
    uint16_t skip;
  };
  // Parameter sets: no first run, a short first run at 32, a first level past 32 with a skip, a
  // 255-pixel first run, and a zero-length first run at 9.
  for (Params p : {Params{0, 0, 0}, Params{3, 32, 0}, Params{2, 50, 3}, Params{255, 20, 1}, Params{0, 9, 5}}) {
    // The second stream's parameters are derived from the first; for example, {3, 32, 0} gives {1,
    // 10, 1}.
    const Params q{static_cast<uint8_t>(p.fl / 2), static_cast<uint8_t>(p.flv / 3), static_cast<uint16_t>(p.skip + 1)};
    for (const Fmt& f : kFormats) {
      for (bool packed : {true, false}) {
        Sweep<uint16_t>(
            f, packed, src,
            [&](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
                uint32_t dp, int32_t m, int32_t fl) {
              Blit16RunBlend(s, r, sp, d, x, y, dp, &a.stream, p.fl, p.flv, p.skip, m, fl);
            },
            [&](uint16_t s, uint16_t d, int i, int j, bool) { return Mix(f, s, d, a.Level(i, j, p.fl, p.flv, p.skip)); },
            "run blend");
        Sweep<uint16_t>(
            f, packed, src,
            [&](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
                uint32_t dp, int32_t m, int32_t fl) {
              Blit16RunBlendPtr(s, r, sp, d, x, y, dp, &a.stream, p.fl, p.flv, p.skip, m, fl);
            },
            [&](uint16_t s, uint16_t d, int i, int j, bool) { return Mix(f, s, d, a.Level(i, j, p.fl, p.flv, p.skip)); },
            "run blend ptr");
        Sweep<uint16_t>(
            f, packed, src,
            [&](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
                uint32_t dp, int32_t m, int32_t fl) {
              Blit16RunFade(s, r, sp, colour, d, x, y, dp, &a.stream, p.fl, p.flv, p.skip, m, fl);
            },
            [&](uint16_t s, uint16_t, int i, int j, bool) { return Mix(f, s, colour, a.Level(i, j, p.fl, p.flv, p.skip)); },
            "run fade");
        // Floors 32 and 77 reach and pass the top level.
        for (uint16_t floor : {0, 11, 32, 77}) {
          Sweep<uint16_t>(
              f, packed, src,
              [&](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
                  uint32_t dp, int32_t m, int32_t fl) {
                Blit16RunFadeFloor(s, r, sp, colour, d, x, y, dp, floor, &a.stream, p.fl, p.flv, p.skip, m, fl);
              },
              [&](uint16_t s, uint16_t, int i, int j, bool) {
                // The model takes the larger of the run level and the floor's level as given by
                // Lvl.
                return Mix(f, s, colour, std::max(a.Level(i, j, p.fl, p.flv, p.skip), Lvl(floor)));
              },
              "run fade floor");
        }
        Sweep<uint16_t>(
            f, packed, src,
            [&](const uint16_t* s, const Rect* r, uint32_t sp, uint16_t* d, uint32_t x, uint32_t y,
                uint32_t dp, int32_t m, int32_t fl) {
              Blit16RunFadeTwo(s, r, sp, colour, d, x, y, dp, &a.stream, p.fl, p.flv, p.skip,
                               &b.stream, q.fl, q.flv, q.skip, m, fl);
            },
            [&](uint16_t s, uint16_t, int i, int j, bool) {
              // With two streams, each pixel takes the larger of their two levels.
              return Mix(f, s, colour, std::max(a.Level(i, j, p.fl, p.flv, p.skip), b.Level(i, j, q.fl, q.flv, q.skip)));
            },
            "run fade two");
      }
    }
  }
}

TEST_F(BlitRunTest, WorkedRunCases) {
  ASSERT_EQ(InitBlitTable(1), 1);
  std::mt19937 rng(3);
  std::vector<uint16_t> src(300), dst(300), base(300);
  for (auto& p : src) p = static_cast<uint16_t>(rng());
  for (auto& p : base) p = static_cast<uint16_t>(rng());
  const Rect r{0, 0, 1, 255};

  // First run (255, 32) over a row of at most 255 pixels copies the source and
  // reads no stored code (the row has none).
  const RunLevelStream none = RunLevelStream::FromRows({RunLevelRow{nullptr, 0}});
  dst = base;
  // The row has no stored codes. A pitch of 600 bytes is the 300-pixel buffer, and the first run
  // of 255 pixels at level 32 covers all 255 pixels drawn.
  Blit16RunBlend(src.data(), &r, 600, dst.data(), 0, 0, 600, &none, 255, 32, 0, 0, 0);
  EXPECT_TRUE(std::equal(src.begin(), src.begin() + 255, dst.begin()));

  // Zero-length codes change nothing; a skip over the first three runs starts
  // at the fourth run's level.
  const uint16_t codes[] = {2 << 8 | 5, 0 << 8 | 30, 3 << 8 | 7, 1 << 8 | 9, 200 << 8 | 32};
  const RunLevelStream row = RunLevelStream::FromRows({RunLevelRow{codes, 5}});
  const Rect four{0, 0, 1, 4};
  dst = base;
  // A skip of 5 passes the runs of 2, 0 and 3 pixels. Pixel 0 therefore lies in the 1-pixel run at
  // level 9, and the rest fall in the 200-pixel run at 32, which copies the source.
  Blit16RunBlend(src.data(), &four, 600, dst.data(), 0, 0, 600, &row, 0, 0, 2 + 0 + 3, 0, 0);
  EXPECT_EQ(dst[0], Mix(k565, src[0], base[0], 9));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(dst[i], src[i]) << i;
  dst = base;
  Blit16RunBlend(src.data(), &four, 600, dst.data(), 0, 0, 600, &row, 0, 0, 0, 0, 0);
  // From the start, pixels 0 and 1 lie in the run at level 5, the zero-length run at 30 adds
  // nothing, and pixels 2 and 3 lie in the run at 7.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dst[i], Mix(k565, src[i], base[i], i < 2 ? 5 : 7)) << i;

  // Floor 32 copies the source; two streams take the larger level.
  const uint16_t at8[] = {255 << 8 | 8}, at20[] = {255 << 8 | 20};
  const RunLevelStream s8 = RunLevelStream::FromRows({RunLevelRow{at8, 1}});
  const RunLevelStream s20 = RunLevelStream::FromRows({RunLevelRow{at20, 1}});
  dst = base;
  // Floor 32 over a stream at level 8 lifts every pixel to 32.
  Blit16RunFadeFloor(src.data(), &r, 600, 0, dst.data(), 0, 0, 600, 32, &s8, 0, 0, 0, 0, 0);
  EXPECT_TRUE(std::equal(src.begin(), src.begin() + 255, dst.begin()));
  dst = base;
  // With streams at levels 8 and 20, every pixel fades at 20.
  Blit16RunFadeTwo(src.data(), &r, 600, 0x1234, dst.data(), 0, 0, 600, &s8, 0, 0, 0, &s20, 0, 0, 0, 0, 0);
  for (int i = 0; i < 255; ++i) ASSERT_EQ(dst[i], Mix(k565, src[i], 0x1234, 20)) << i;

  // A mirrored frame is drawn, as the mirror image of the unmirrored one.
  std::vector<uint16_t> plain = base, mirrored = base;
  const Rect nine{0, 0, 1, 9};
  // A first run of 1 pixel at level 20 comes ahead of the row's codes.
  Blit16RunBlend(src.data(), &nine, 600, plain.data(), 0, 0, 600, &row, 1, 20, 0, 0, 0);
  std::vector<uint16_t> mirrorBase(base.begin(), base.begin() + 9);
  std::reverse(mirrorBase.begin(), mirrorBase.end());
  // The mirrored draw starts from the reversed destination, so matching pixels blend with the same
  // destination values.
  std::copy(mirrorBase.begin(), mirrorBase.end(), mirrored.begin());
  Blit16RunBlend(src.data(), &nine, 600, mirrored.data(), 0, 0, 600, &row, 1, 20, 0, 1, 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(mirrored[8 - i], plain[i]) << i;

  // No stream: nothing drawn.
  dst = base;
  Blit16RunBlend(src.data(), &r, 600, dst.data(), 0, 0, 600, nullptr, 255, 32, 0, 0, 0);
  EXPECT_EQ(dst, base);
}

TEST_F(BlitRunTest, RunAlphaLayerAddsTheSourceOverTheDestinationWeightedByThirtyTwoLessTheLevel) {
  // Each channel: min(max, (32 s + d (32 - level)) >> 5), in both formats.
  auto expected = [](bool is565, uint16_t s, uint16_t d, int level) {
    // Red starts at bit 11 in RGB565 and at bit 10 in RGB555; green spans 6 bits in RGB565.
    const int rs = is565 ? 11 : 10, gmax = is565 ? 63 : 31, w = 32 - level;
    auto ch = [&](int shift, int max) {
      const int a = (s >> shift) & max, b = (d >> shift) & max;
      // For example, a = 10 and b = 20 at level 16 give (320 + 20·16) >> 5 = 20. At level 32 the
      // destination drops out, and at level 0 it is added whole.
      return std::min((32 * a + b * w) >> 5, max) << shift;
    };
    return static_cast<uint16_t>(ch(rs, 31) | ch(5, gmax) | ch(0, 31));
  };
  // Pixels 0 to 2 are at level 0, pixels 3 to 5 at 16, and pixel 6 onward at 32.
  const uint16_t codes[] = {3 << 8 | 0, 3 << 8 | 16, 255 << 8 | 32};
  const RunLevelStream row = RunLevelStream::FromRows({RunLevelRow{codes, 3}});
  const Rect nine{0, 0, 1, 9};
  for (int format : {1, 2}) {
    ASSERT_EQ(InitBlitTable(format), 1);
    const bool is565 = format == 1;
    std::mt19937 rng(static_cast<unsigned>(format));
    std::vector<uint16_t> src(9), base(9);
    // In RGB555, bit 15 is cleared on the inputs.
    for (auto& p : src) p = static_cast<uint16_t>(rng() & (is565 ? 0xFFFF : 0x7FFF));
    for (auto& p : base) p = static_cast<uint16_t>(rng() & (is565 ? 0xFFFF : 0x7FFF));
    std::vector<uint16_t> dst = base;
    Blit16RunAlphaLayer(src.data(), &nine, 18, dst.data(), 0, 0, 18, &row, 0, 0, 0, 0, 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dst[i], expected(is565, src[i], base[i], i < 3 ? 0 : i < 6 ? 16 : 32)) << i;
    // Mirrored: the mirror image of the plain draw.
    std::vector<uint16_t> mirrored(base.rbegin(), base.rend());
    // Starting from the reversed base makes each mirrored pixel blend with the destination value
    // its plain counterpart saw.
    Blit16RunAlphaLayer(src.data(), &nine, 18, mirrored.data(), 0, 0, 18, &row, 0, 0, 0, 1, 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(mirrored[8 - i], dst[i]) << i;
    std::vector<uint16_t> untouched = base;
    Blit16RunAlphaLayer(src.data(), &nine, 18, untouched.data(), 0, 0, 18, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(untouched, base) << "no stream, nothing drawn";
  }
}

namespace {
// Little-endian layout: a 4-byte byte offset per row, then the 2-byte codes. Offsets count from
// the start of the whole buffer, so with two rows the codes begin at byte 8.
std::vector<uint8_t> OffsetTable(const std::vector<uint32_t>& offsets, const std::vector<uint16_t>& codes) {
  std::vector<uint8_t> out;
  for (uint32_t o : offsets)
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(o >> (8 * k)));
  for (uint16_t c : codes) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  return out;
}
}  // namespace

// The vector forms of the run-coded fades against the scalar one: random
// streams (runs of every length from 0 up, levels above 32 included, codes
// ending short of the row), widths across the decoding chunks and the
// sixteen-pixel steps, and odd source and destination starts, in both formats,
// with black and another colour, into a fresh buffer and in place.
TEST_F(BlitRunTest, VectorAndScalarFadesGiveTheSameBytes) {
  if (!kBlitVectorRunsBuilt) GTEST_SKIP() << "built without the vector form";
  // Wide enough for rows the vector form decodes in more than one part.
  constexpr int kW = 2200, kH = 6;
  std::mt19937 rng(131);
  auto stream = [&](std::vector<std::vector<uint16_t>>& codes, RunLevelStream& out) {
    codes.assign(kH, {});
    std::vector<RunLevelRow> rows;
    for (auto& row : codes) {
      const int n = static_cast<int>(rng() % 90);
      for (int k = 0; k < n; ++k) {
        // A quarter of the runs are 0 to 7 pixels long, a quarter up to 255 and half up to 47;
        // levels run from 0 to 40.
        const uint32_t len = rng() % 4 == 0 ? rng() % 8 : rng() % 3 == 0 ? rng() % 256 : rng() % 48;
        row.push_back(static_cast<uint16_t>(len << 8 | rng() % 41));
      }
      rows.push_back({row.data(), static_cast<uint32_t>(row.size())});
    }
    out = RunLevelStream::FromRows(std::move(rows));
  };
  std::vector<uint16_t> src(kW * kH), base(kW * kH);
  for (const Fmt& f : kFormats) {
    ASSERT_EQ(InitBlitTable(f.id), 1);
    for (int trial = 0; trial < 60; ++trial) {
      std::vector<std::vector<uint16_t>> codes1, codes2;
      RunLevelStream one, two;
      stream(codes1, one);
      stream(codes2, two);
      for (auto& p : src) p = static_cast<uint16_t>(rng());
      for (auto& p : base) p = static_cast<uint16_t>(rng());
      const int32_t left = static_cast<int32_t>(rng() % 9), top = static_cast<int32_t>(rng() % 2);
      const int32_t maxW = kW - 9 - left;
      // Trials 0 to 19 use widths 1 to 20, trials 20 to 29 widths from 2030 to 2069, and the rest
      // any width that fits.
      const int32_t w = trial < 20   ? 1 + trial
                        : trial < 30 ? 2030 + static_cast<int32_t>(rng() % 40)
                                     : 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(maxW));
      const Rect r{top, left, kH, left + w};
      const uint32_t dx = rng() % 9, pitch = kW * 2;
      const uint8_t fl = static_cast<uint8_t>(rng() % 12), flv = static_cast<uint8_t>(rng() % 41);
      const uint16_t skip = static_cast<uint16_t>(rng() % 20), floor = static_cast<uint16_t>(rng() % 40);
      // Odd trials fade to black and even ones to a random colour.
      const uint16_t colour = trial % 2 ? 0 : static_cast<uint16_t>(rng());
      // Every fifth trial draws onto its own source at the same columns.
      const bool inPlace = trial % 5 == 4;
      const std::function<void(const uint16_t*, uint16_t*, uint32_t)> ops[] = {
          [&](const uint16_t* s, uint16_t* d, uint32_t x) {
            Blit16RunFade(s, &r, pitch, colour, d, x, top, pitch, &one, fl, flv, skip, 0, 0);
          },
          [&](const uint16_t* s, uint16_t* d, uint32_t x) {
            Blit16RunFadeFloor(s, &r, pitch, colour, d, x, top, pitch, floor, &one, fl, flv, skip, 0, 0);
          },
          [&](const uint16_t* s, uint16_t* d, uint32_t x) {
            // The second stream's first run is one pixel longer, and its level is 40 − flv.
            Blit16RunFadeTwo(s, &r, pitch, colour, d, x, top, pitch, &one, fl, flv, skip, &two,
                             static_cast<uint8_t>(fl + 1), static_cast<uint8_t>(40 - flv), skip, 0, 0);
          },
      };
      for (const auto& op : ops) {
        // The packed loops, then the vector form in SSE2, AVX2 and AVX-512
        // (each where the processor has it, else the next narrower).
        std::vector<uint16_t> out[4];
        for (int form = 0; form < 4; ++form) {
          // Form 0 is the packed scalar loop; forms 1 to 3 are the vector form with BlitWideRuns
          // 0, 1 and 2.
          BlitUseVectorRuns = form > 0;
          BlitWideRuns = form - 1;
          out[form] = base;
          if (inPlace) {
            out[form] = src;
            op(out[form].data(), out[form].data(), static_cast<uint32_t>(left));
          } else {
            op(src.data(), out[form].data(), dx);
          }
        }
        for (int form = 1; form < 4; ++form)
          ASSERT_EQ(out[0], out[form]) << "vector form " << form << ", format " << f.id << " trial " << trial
                                       << " width " << w;
      }
    }
  }
}

TEST_F(BlitRunTest, OffsetTablesAreValidatedAndRowsBounded) {
  // Two rows: row 0 holds one 2-pixel run at level 32, row 1 (stored first)
  // one 255-pixel run at level 32. Row 0 must not run on into row 1's codes.
  const auto good = OffsetTable({8 + 2, 8}, {255 << 8 | 32, 2 << 8 | 32});
  RunLevelStream s;
  const char* why = nullptr;
  // Offsets 10 and 8 place row 1's code first, at byte 8, and row 0's code at byte 10.
  ASSERT_TRUE(RunLevelStream::ParseOffsetTable(good, 2, &s, &why));
  ASSERT_EQ(s.RowCount(), 2u);
  // Each row ends at the next higher offset or at the end of the data, so both rows hold one code.
  EXPECT_EQ(s.Row(0).count, 1u);
  EXPECT_EQ(s.Row(1).count, 1u);
  // A row past the row count reads as empty.
  EXPECT_EQ(s.Row(5).count, 0u);

  ASSERT_EQ(InitBlitTable(1), 1);
  const uint16_t src[6] = {1, 2, 3, 4, 5, 6};
  uint16_t dst[6] = {};
  const Rect r{0, 0, 1, 6};
  // Row 0's two pixels at level 32 copy 1 and 2; the rest stay 0, because level 0 keeps the
  // destination.
  Blit16RunBlend(src, &r, 12, dst, 0, 0, 12, &s, 0, 0, 0, 0, 0);
  EXPECT_EQ(dst[0], 1);
  EXPECT_EQ(dst[1], 2);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(dst[i], 0) << "past the row's runs is level 0";

  struct Bad {
    std::vector<uint8_t> data;
    uint32_t rows;
  };
  const Bad bad[] = {
      {OffsetTable({8}, {}), 3},                       // table longer than the data
      {OffsetTable({2, 8}, {1 << 8 | 1}), 2},          // offset inside the table
      {OffsetTable({8, 100}, {1 << 8 | 1}), 2},        // offset past the codes
      {OffsetTable({8, 9}, {1 << 8 | 1, 1 << 8}), 2},  // odd offset
  };
  for (const Bad& b : bad) {
    why = nullptr;
    EXPECT_FALSE(RunLevelStream::ParseOffsetTable(b.data, b.rows, &s, &why));
    EXPECT_NE(why, nullptr);
  }
  // An empty row at the very end is fine.
  EXPECT_TRUE(RunLevelStream::ParseOffsetTable(OffsetTable({4}, {}), 1, &s));
  EXPECT_EQ(s.Row(0).count, 0u);

  // Offsets counted in codes over codes kept elsewhere (a light map's rows);
  // rows that share an offset share their codes.
  const uint16_t codes[4] = {1 << 8 | 1, 1 << 8 | 2, 1 << 8 | 3, 1 << 8 | 4};
  const uint32_t offsets[] = {3, 0, 1, 1, 4};
  // Here the offsets count codes. Row 0, at code 3, ends at the end of the data and holds 1 code;
  // row 1, at 0, ends at 1 and holds 1. Rows 2 and 3, at 1, end at 3 and hold 2 each, and row 4,
  // at 4, is empty.
  ASSERT_TRUE(RunLevelStream::FromCodeOffsets(codes, 4, offsets, &s));
  const uint32_t counts[] = {1, 1, 2, 2, 0};
  for (uint32_t r = 0; r < 5; ++r) {
    EXPECT_EQ(s.Row(r).count, counts[r]) << r;
    EXPECT_EQ(s.Row(r).codes, codes + offsets[r]) << r;
  }
  const uint32_t past[] = {0, 5};
  why = nullptr;
  // Offset 5 lies past the four codes.
  EXPECT_FALSE(RunLevelStream::FromCodeOffsets(codes, 4, past, &s, &why));
  EXPECT_NE(why, nullptr);
}

}  // namespace blitref
