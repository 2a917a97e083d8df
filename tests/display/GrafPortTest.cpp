#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/memoryman.h"
#include "display/GrafPort.h"
#include "display/PaletteMan.h"
#include "display/PixelTables.h"

TEST(Region, SetUnionIntersect) {
  Region r;
  EXPECT_TRUE(r.IsEmpty());
  r.SetRect({5, 5, 5, 10});  // empty: stored as the zero rectangle
  EXPECT_EQ(r.GetRect(), Rect{});
  r.UnionRect({1, 2, 3, 4});  // an empty region takes the argument
  EXPECT_EQ(r.GetRect(), (Rect{1, 2, 3, 4}));
  r.UnionRect({9, 9, 9, 20});  // an empty argument changes nothing
  EXPECT_EQ(r.GetRect(), (Rect{1, 2, 3, 4}));
  r.UnionRect({10, 0, 12, 3});
  EXPECT_EQ(r.GetRect(), (Rect{1, 0, 12, 4}));

  Region a(Rect{0, 0, 10, 10}), b(Rect{5, 5, 20, 20}), c(Rect{0, 10, 10, 20});
  EXPECT_TRUE(a.Intersects(b));
  EXPECT_FALSE(a.Intersects(c));
  a.Intersect(b);
  EXPECT_EQ(a.GetRect(), (Rect{5, 5, 10, 10}));
  a.Intersect(c);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetRect(), Rect{});
}

TEST(Region, SubtractKeepsOneRectangle) {
  struct Case {
    Rect region, cut, want;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {0, 5, 10, 10}, {0, 0, 10, 5}},     // right part: exactly the columns left of the cut
      {{0, 0, 10, 10}, {0, 0, 10, 5}, {0, 5, 10, 10}},     // left part
      {{0, 0, 10, 10}, {0, 0, 4, 10}, {4, 0, 10, 10}},     // top part
      {{0, 0, 10, 10}, {6, -1, 12, 11}, {0, 0, 6, 10}},    // bottom part
      {{0, 0, 10, 10}, {-1, -1, 11, 11}, {0, 0, 0, 0}},    // covered
      {{0, 0, 10, 10}, {3, 3, 6, 6}, {0, 0, 10, 10}},      // a hole: unchanged
      {{0, 0, 10, 10}, {0, 3, 10, 6}, {0, 0, 10, 10}},     // through the middle: unchanged
      {{0, 0, 10, 10}, {0, 0, 10, 9}, {0, 9, 10, 10}},     // one column stays
  };
  for (const Case& c : cases) {
    Region r(c.region);
    r.SubtractRect(c.cut);
    EXPECT_EQ(r.GetRect(), c.want) << c.cut.top << "," << c.cut.left << "," << c.cut.bottom << "," << c.cut.right;
  }
}

TEST(Region, OffsetContainsEquals) {
  Region empty, other, r(Rect{0, 0, 10, 10});
  other.SetRect({3, 3, 4, 4});
  empty.Offset(5, 5);
  EXPECT_EQ(empty.GetRect(), Rect{});
  r.Offset(2, 3);  // h first
  EXPECT_EQ(r.GetRect(), (Rect{3, 2, 13, 12}));
  EXPECT_TRUE(r.Contains(empty));
  EXPECT_TRUE(empty.Contains(empty));
  EXPECT_FALSE(empty.Contains(other));
  EXPECT_TRUE(r.Contains(other));
  EXPECT_FALSE(other.Contains(r));
  Region e2;
  EXPECT_TRUE(empty.Equals(e2));
  EXPECT_FALSE(r.Equals(other));
  other.Copy(r);
  EXPECT_TRUE(r.Equals(other));
}

namespace {
// An owned 8-bit map of the given rows (all of one width).
PixMap Map8(const std::vector<std::vector<uint8_t>>& rows, int32_t rowBytes) {
  PixMap m;
  int32_t w = static_cast<int32_t>(rows[0].size());
  m.bounds = {10, 20, 10 + static_cast<int32_t>(rows.size()), 20 + w};
  m.rowBytes = rowBytes;
  m.pBaseAddr = static_cast<uint8_t*>(MemoryMan::AllocClear(rows.size() * rowBytes));
  for (size_t y = 0; y < rows.size(); ++y) std::memcpy(m.pBaseAddr + y * rowBytes, rows[y].data(), w);
  return m;
}
std::vector<uint8_t> Mask(const PixMap& m) { return std::vector<uint8_t>(m.pMask, m.pMask + m.maskSize); }
}  // namespace

TEST(PixMap, BuildMaskRuns) {
  struct Case {
    std::vector<uint8_t> row;
    std::vector<uint8_t> want;
  };
  const Case cases[] = {
      {std::vector<uint8_t>(200, 5), {0xFF, 0xC9, 0x00}},
      {std::vector<uint8_t>(127, 5), {0xFF, 0x00}},
      {{0, 0, 0, 4, 4}, {0x03, 0x82, 0x00}},
      {std::vector<uint8_t>(254, 0), {0x7F, 0x7F, 0x00}},
      {{1, 0, 2, 0}, {0x81, 0x01, 0x81, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    PixMap m = Map8({c.row}, static_cast<int32_t>(c.row.size()) + 3);  // padded rows
    m.BuildMask();
    EXPECT_EQ(Mask(m), c.want);
    m.Free();
  }
  PixMap two = Map8({{0, 1}, {1, 1}}, 2);
  two.BuildMask();
  EXPECT_EQ(Mask(two), (std::vector<uint8_t>{0x01, 0x81, 0x00, 0x82, 0x00}));
  two.BuildMask();  // rebuilding replaces the old mask
  EXPECT_EQ(two.maskSize, 5);
  two.Free();
  EXPECT_EQ(two.pBaseAddr, nullptr);
  EXPECT_EQ(two.pMask, nullptr);
  EXPECT_EQ(two.maskSize, 0);
  EXPECT_EQ(two.rowBytes, 2);  // other fields stay

  PixMap none;
  none.bounds = {0, 0, 4, 4};
  none.BuildMask();
  EXPECT_EQ(none.pMask, nullptr);
  PixMap narrow = Map8({{1, 1, 1, 1}}, 4);
  narrow.rowBytes = 2;  // rows would overlap the next: refused
  narrow.BuildMask();
  EXPECT_EQ(narrow.pMask, nullptr);
  narrow.Free();
}

TEST(PixMap, CopyToOwnsItsBuffers) {
  PixMap src = Map8({{0, 1, 2}, {3, 0, 5}}, 4);
  src.BuildMask();
  src.hotSpotV = 7;
  src.paletteId = 0x05000003;
  PixMap dst = Map8({{9}}, 1);  // its old buffers are freed
  src.CopyTo(&dst);
  EXPECT_NE(dst.pBaseAddr, src.pBaseAddr);
  EXPECT_NE(dst.pMask, src.pMask);
  EXPECT_EQ(std::memcmp(dst.pBaseAddr, src.pBaseAddr, 8), 0);
  EXPECT_EQ(Mask(dst), Mask(src));
  EXPECT_EQ(dst.bounds, src.bounds);
  EXPECT_EQ(dst.hotSpotV, 7);
  EXPECT_EQ(dst.paletteId, 0x05000003);
  EXPECT_EQ(dst.reserved, -1);
  src.Free();
  EXPECT_EQ(dst.pBaseAddr[6], 5);  // still readable after the source is gone
  src.CopyTo(&src);                // a copy onto itself changes nothing
  dst.Free();
  dst.Free();  // nothing left to free
}

namespace {
// Floor of the mean of every RGB565 channel.
uint16_t Mean565(uint16_t a, uint16_t b) {
  const int r = ((a >> 11) + (b >> 11)) / 2, g = (((a >> 5) & 63) + ((b >> 5) & 63)) / 2, bl = ((a & 31) + (b & 31)) / 2;
  return static_cast<uint16_t>(r << 11 | g << 5 | bl);
}
}  // namespace

// Each pixel: blend(blend(lower-left, lower-right), blend(upper-left, upper-right)).
TEST(PixMap, HalfSizeAveragesBlocksThroughThePalette) {
  MakePixel = &MakePixel565;
  PaletteMan* pm = new PaletteMan();  // no archives: empty banks
  const int32_t id = pm->AllocPaletteId();
  uint8_t rgb[768];
  for (int i = 0; i < 768; ++i) rgb[i] = static_cast<uint8_t>(i * 37 + 11);
  const uint16_t* pal = pm->SetPalette(id, rgb);
  ASSERT_NE(pal, nullptr);

  PixMap src = Map8({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}}, 8);
  src.bounds = {3, 5, 6, 10};
  src.paletteId = id;
  PixMap half = src.CreateHalfSize();
  EXPECT_EQ(half.bounds, (Rect{1, 2, 2, 4}));
  EXPECT_EQ(half.rowBytes, 4);
  EXPECT_EQ(half.paletteId, -1);
  ASSERT_NE(half.pBaseAddr, nullptr);
  const uint16_t* out = reinterpret_cast<const uint16_t*>(half.pBaseAddr);
  for (int x = 0; x < 2; ++x) {
    const uint16_t want = Mean565(Mean565(pal[6 + 2 * x], pal[7 + 2 * x]), Mean565(pal[1 + 2 * x], pal[2 + 2 * x]));
    EXPECT_EQ(out[x], want) << x;
  }
  half.Free();

  // 16-bit pixels are averaged as they stand.
  PixMap deep;
  deep.paletteId = -1;
  deep.bounds = {0, 0, 2, 2};
  deep.rowBytes = 4;
  const uint16_t px[4] = {0xFFFF, 0x0000, 0x0821, 0xF800};
  deep.pBaseAddr = static_cast<uint8_t*>(MemoryMan::Alloc(8));
  std::memcpy(deep.pBaseAddr, px, 8);
  half = deep.CreateHalfSize();
  EXPECT_EQ(reinterpret_cast<const uint16_t*>(half.pBaseAddr)[0], Mean565(Mean565(0x0821, 0xF800), Mean565(0xFFFF, 0)));
  half.Free();
  deep.rowBytes = 2;  // rows that do not fit: a zeroed result, nothing read
  half = deep.CreateHalfSize();
  EXPECT_EQ(reinterpret_cast<const uint16_t*>(half.pBaseAddr)[0], 0);
  half.Free();
  deep.Free();
  src.Free();
  delete pm;
}

TEST(PixMap, MixPaletteIndicesPicksTheNearestMixedColour) {
  MakePixel = &MakePixel565;
  PaletteMan* pm = new PaletteMan();
  uint8_t rgb[768] = {};
  // A grey ramp: index i is grey 2i (i < 128); the mix of 10 and 30 is 20.
  for (int i = 0; i < 128; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = static_cast<uint8_t>(2 * i);
  pm->SetPalette(0, rgb);
  ResetPaletteMixTable();
  EXPECT_EQ(MixPaletteIndices(7, 7), 7);
  EXPECT_EQ(MixPaletteIndices(200, 200), 200);
  EXPECT_EQ(MixPaletteIndices(40, 120), MixPaletteIndices(120, 40));
  const uint16_t mixed = MixPaletteIndices(40, 120);
  EXPECT_GE(mixed, 76);
  EXPECT_LE(mixed, 83);
  delete pm;
  ResetPaletteMixTable();
}
