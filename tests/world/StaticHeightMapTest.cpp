// The static height map: cover strips, the visit order of a build, the 15
// origins of a cell, view comparison, the origin set, the height cache and
// its growing array.
#include "world/StaticHeightMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "core/Compressor.h"
#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/MapFileWriter.h"
#include "support/ScopedArchive.h"
#include "world/MapGrid.h"
#include "world/StaticHeightCache.h"
#include "world/StaticObjectSet.h"
#include "world/TArray.h"
#include "world/WorldTestSupport.h"

namespace {

using StaticOrigin = std::pair<int, int>;
using StaticOrigins = std::vector<StaticOrigin>;

// Picture numbers of the fixture's "ia.dat", named by their heights.
constexpr uint16_t kStaticPic14 = 1;
constexpr uint16_t kStaticPic15 = 2;
constexpr uint16_t kStaticPic28 = 3;
constexpr uint16_t kStaticPic29 = 4;
constexpr uint16_t kStaticPic0 = 5;
constexpr uint16_t kStaticPicMissing = 6;
constexpr uint16_t kStaticPic40 = 7;
constexpr uint16_t kStaticPic70 = 8;
constexpr uint16_t kStaticPic210 = 9;

qvfmt::ArchiveEntry StaticHeightPicture(uint16_t number, int rows) {
  char name[16];
  std::snprintf(name, sizeof name, "stc%05u.hpf", static_cast<unsigned>(number));
  return {name, image_sample::StaticObjectFile(std::vector<uint8_t>(static_cast<size_t>(28) * rows, 1))};
}

std::vector<qvfmt::ArchiveEntry> StaticHeightPictures() {
  return {StaticHeightPicture(kStaticPic14, 14), StaticHeightPicture(kStaticPic15, 15),
          StaticHeightPicture(kStaticPic28, 28), StaticHeightPicture(kStaticPic29, 29),
          StaticHeightPicture(kStaticPic0, 0),   StaticHeightPicture(kStaticPic40, 40),
          StaticHeightPicture(kStaticPic70, 70), StaticHeightPicture(kStaticPic210, 210)};
}

struct StaticWall {
  uint16_t x, y;
  int wall;  // 1 or 2
  uint16_t picture;
};

MapGrid StaticHeightGrid(uint16_t width, uint16_t height, const std::vector<StaticWall>& walls) {
  qvfmt::MapFileWriter w(width, height);
  for (const StaticWall& s : walls) (s.wall == 1 ? w.At(s.x, s.y).static1 : w.At(s.x, s.y).static2) = s.picture;
  MapGrid grid;
  grid.SetSize(width, height);
  const std::vector<uint8_t> bytes = w.Bytes();
  grid.LoadCells(bytes.data(), bytes.size(), "static heights");
  return grid;
}

StaticOrigins CellOrigins(const StaticHeightMap& map, int x, int y) {
  const StaticHeightCell& c = map.GetCell(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
  StaticOrigins out;
  for (int i = 0; i < c.count; ++i) out.emplace_back(c.originX[i], c.originY[i]);
  return out;
}

class StaticHeightFixture : public testing::Test {
 protected:
  Compressor compressor;
  StaticObjImageLib images;
  qvtest::ScopedArchive ia{GetIaArchive(), StaticHeightPictures()};
};

// ------------------------------------------------------------ cover strips

struct StaticCoverCase {
  const char* name;
  StaticWall wall;
  StaticOrigins covered;  // the cells that get the wall's origin, once each
};

TEST_F(StaticHeightFixture, CoverStrips) {
  const StaticCoverCase cases[] = {
      {"14 covers one cell", {5, 5, 1, kStaticPic14}, {{5, 5}}},
      {"15 covers two, wall 1 steps along x first", {5, 5, 1, kStaticPic15}, {{5, 5}, {4, 5}}},
      {"28 covers two, wall 2 steps along y first", {5, 5, 2, kStaticPic28}, {{5, 5}, {5, 4}}},
      {"29 covers three", {5, 5, 1, kStaticPic29}, {{5, 5}, {4, 5}, {4, 4}}},
      {"40 on wall 1", {5, 5, 1, kStaticPic40}, {{5, 5}, {4, 5}, {4, 4}}},
      {"40 on wall 2", {5, 5, 2, kStaticPic40}, {{5, 5}, {5, 4}, {4, 4}}},
      {"70 climbs five cells", {7, 7, 1, kStaticPic70}, {{7, 7}, {6, 7}, {6, 6}, {5, 6}, {5, 5}}},
      {"0 covers nothing", {5, 5, 1, kStaticPic0}, {}},
      {"a missing picture covers nothing", {5, 5, 2, kStaticPicMissing}, {}},
      {"left wall: x would go negative at once", {0, 3, 1, kStaticPic70}, {{0, 3}}},
      {"left wall, wall 2", {0, 3, 2, kStaticPic70}, {{0, 3}, {0, 2}}},
      {"top wall: y would go negative at once", {3, 0, 2, kStaticPic70}, {{3, 0}}},
      {"top wall, wall 1", {3, 0, 1, kStaticPic70}, {{3, 0}, {2, 0}}},
      {"the top corner", {0, 0, 1, kStaticPic70}, {{0, 0}}},
  };
  for (const StaticCoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    StaticHeightMap map;
    ASSERT_EQ(map.Build(StaticHeightGrid(8, 8, {c.wall})), 0);
    const StaticOrigin origin{c.wall.x, c.wall.y};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool covered = false;
        for (const StaticOrigin& o : c.covered) covered = covered || o == StaticOrigin{x, y};
        EXPECT_EQ(CellOrigins(map, x, y), covered ? StaticOrigins{origin} : StaticOrigins{}) << x << "," << y;
      }
  }
}

// The order of the origins in a cell shows the order in which their cells
// were visited; the walls are placed so that two cells together show every
// visit.
struct StaticVisitCase {
  const char* name;
  uint16_t width, height;
  std::vector<StaticWall> walls;
  StaticOrigin first, second;
  StaticOrigins inFirst, inSecond;
};

TEST_F(StaticHeightFixture, VisitOrder) {
  const StaticVisitCase cases[] = {
      // Visited (2, 1), (2, 0), (0, 1), (1, 1), (1, 0), (0, 0).
      {"3 wide, 2 high",
       3,
       2,
       {{2, 1, 1, kStaticPic70},
        {2, 0, 1, kStaticPic70},
        {0, 1, 2, kStaticPic70},
        {1, 1, 1, kStaticPic70},
        {1, 0, 1, kStaticPic70},
        {0, 0, 1, kStaticPic70}},
       {1, 0},
       {0, 0},
       {{2, 1}, {2, 0}, {1, 0}},
       {{2, 1}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      // Visited (0, 2), (1, 2), (0, 1), (1, 1), (1, 0), (0, 0).
      {"2 wide, 3 high",
       2,
       3,
       {{0, 2, 2, kStaticPic70},
        {1, 2, 2, kStaticPic70},
        {0, 1, 2, kStaticPic70},
        {1, 1, 2, kStaticPic70},
        {1, 0, 1, kStaticPic70},
        {0, 0, 2, kStaticPic70}},
       {0, 1},
       {0, 0},
       {{0, 2}, {1, 2}, {0, 1}},
       {{1, 2}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}},
  };
  for (const StaticVisitCase& c : cases) {
    SCOPED_TRACE(c.name);
    StaticHeightMap map;
    ASSERT_EQ(map.Build(StaticHeightGrid(c.width, c.height, c.walls)), 0);
    EXPECT_EQ(CellOrigins(map, c.first.first, c.first.second), c.inFirst);
    EXPECT_EQ(CellOrigins(map, c.second.first, c.second.second), c.inSecond);
  }
}

// Sixteen strips reach (2, 2): both walls of (3, 3) to (9, 9), visited from
// the far corner in, then wall 1 of (3, 2), then wall 2 of (2, 2) itself,
// which the full cell drops while the cells above still get it.
TEST_F(StaticHeightFixture, AFullCellDropsTheSixteenthOriginAlone) {
  std::vector<StaticWall> walls;
  for (uint16_t k = 3; k <= 9; ++k) {
    walls.push_back({k, k, 1, kStaticPic210});
    walls.push_back({k, k, 2, kStaticPic210});
  }
  walls.push_back({3, 2, 1, kStaticPic210});
  walls.push_back({2, 2, 2, kStaticPic210});
  StaticHeightMap map;
  ASSERT_EQ(map.Build(StaticHeightGrid(10, 10, walls)), 0);

  StaticOrigins kept;
  for (int k = 9; k >= 3; --k) kept.insert(kept.end(), {{k, k}, {k, k}});
  kept.emplace_back(3, 2);
  EXPECT_EQ(CellOrigins(map, 2, 2), kept);
  for (StaticOrigin above : {StaticOrigin{2, 1}, StaticOrigin{1, 1}, StaticOrigin{1, 0}, StaticOrigin{0, 0}}) {
    const StaticOrigins got = CellOrigins(map, above.first, above.second);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), (StaticOrigin{2, 2})) << above.first << "," << above.second;
  }
}

// ---------------------------------------------------------- build and cells

TEST_F(StaticHeightFixture, BuildReplacesCellsAndRefusesEmptyAndOversizedGrids) {
  worldtest::LogCatcher log;
  StaticHeightMap map;
  EXPECT_FALSE(map.HasCells());
  EXPECT_EQ(map.GetCell(0, 0).count, 0);

  ASSERT_EQ(map.Build(StaticHeightGrid(6, 4, {{5, 3, 1, kStaticPic29}})), 0);
  EXPECT_EQ(CellOrigins(map, 4, 2), (StaticOrigins{{5, 3}}));
  // Building again without freeing first: the earlier cells go (the
  // sanitizer sees any leak) and none of them stays behind.
  ASSERT_EQ(map.Build(StaticHeightGrid(5, 5, {{1, 1, 2, kStaticPic15}})), 0);
  EXPECT_EQ(map.Width(), 5);
  EXPECT_EQ(map.Height(), 5);
  EXPECT_EQ(CellOrigins(map, 4, 2), StaticOrigins{});
  EXPECT_EQ(CellOrigins(map, 1, 0), (StaticOrigins{{1, 1}}));

  // No width or no height, or more cells a side than origin bytes can
  // name: refused, the cells as they were.
  MapGrid none;
  EXPECT_EQ(map.Build(none), -1);
  EXPECT_EQ(map.Build(StaticHeightGrid(257, 2, {{0, 0, 1, kStaticPic14}})), -1);
  EXPECT_TRUE(log.Warned("257"));
  EXPECT_EQ(map.Build(StaticHeightGrid(2, 300, {})), -1);
  EXPECT_EQ(CellOrigins(map, 1, 0), (StaticOrigins{{1, 1}}));
  EXPECT_EQ(map.Width(), 5);

  // The far side of the largest grid taken is still named right.
  StaticHeightMap large;
  ASSERT_EQ(large.Build(StaticHeightGrid(256, 256, {{255, 255, 1, kStaticPic15}})), 0);
  EXPECT_EQ(CellOrigins(large, 254, 255), (StaticOrigins{{255, 255}}));

  // Outside the cells, and without cells: the empty cell.
  EXPECT_EQ(map.GetCell(5, 0).count, 0);
  EXPECT_EQ(map.GetCell(0, 5).count, 0);
  EXPECT_EQ(map.FreeCells(), 0);
  EXPECT_FALSE(map.HasCells());
  EXPECT_EQ(map.Width(), 5);
  EXPECT_EQ(map.GetCell(1, 0).count, 0);
}

// The helpers of a build write nothing outside the cells they are given.
TEST(StaticHeightMap, HelpersStayInsideTheirCells) {
  std::vector<StaticHeightCell> cells(6, StaticHeightCell{});
  for (auto [x, y] : {StaticOrigin{3, 0}, StaticOrigin{0, 2}, StaticOrigin{-1, 0}, StaticOrigin{0, -1}})
    StaticHeightMap::AddCoverStrip(y, x, 3, cells, true, 5);
  for (const StaticHeightCell& c : cells) EXPECT_EQ(c.count, 0);
  StaticHeightMap::AddCoverStrip(1, 2, 3, cells, false, 9);
  // (2, 1), (2, 0), (1, 0), and y would go negative.
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i].count, i == 5 || i == 2 || i == 1 ? 1 : 0) << i;
}

// ------------------------------------------------------------ view changes

struct StaticViewResult {
  StaticOrigins leaving, entering;
};

StaticViewResult CompareStaticViews(StaticHeightMap& map, const Rect& was, const Rect& now, int32_t leavingRoom,
                                    int32_t enteringRoom) {
  uint8_t lx[32] = {}, ly[32] = {}, ex[32] = {}, ey[32] = {};
  int32_t leaving = leavingRoom, entering = enteringRoom;
  map.CompareViews(was, now, lx, ly, ex, ey, &leaving, &entering);
  StaticViewResult r;
  for (int32_t i = 0; i < leaving; ++i) r.leaving.emplace_back(lx[i], ly[i]);
  for (int32_t i = 0; i < entering; ++i) r.entering.emplace_back(ex[i], ey[i]);
  return r;
}

struct StaticViewCase {
  const char* name;
  Rect was, now;  // {top, left, bottom, right}: y, x, y, x
  int32_t leavingRoom, enteringRoom;
  StaticOrigins leaving, entering;
};

// Three objects: (2, 2) covers itself, (5, 5) covers (5, 5) and (5, 4),
// (6, 1) covers itself.
TEST_F(StaticHeightFixture, CompareViews) {
  StaticHeightMap map;
  ASSERT_EQ(
      map.Build(StaticHeightGrid(8, 8, {{2, 2, 1, kStaticPic14}, {5, 5, 2, kStaticPic28}, {6, 1, 1, kStaticPic14}})),
      0);
  const Rect all{0, 0, 8, 8};
  const StaticViewCase cases[] = {
      {"equal views", all, all, 32, 32, {}, {}},
      {"over to the far corner", {0, 0, 4, 4}, {4, 4, 8, 8}, 32, 32, {{2, 2}}, {{5, 5}, {5, 5}}},
      {"no room to leave", {0, 0, 4, 4}, {4, 4, 8, 8}, 0, 32, {}, {{5, 5}, {5, 5}}},
      {"room to enter once", {0, 0, 4, 4}, {4, 4, 8, 8}, 32, 1, {{2, 2}}, {{5, 5}}},
      {"one object seen in both through different cells", {4, 5, 5, 6}, {5, 5, 6, 6}, 32, 32, {}, {}},
      {"leaving once each, by ascending x", all, {0, 0, 0, 0}, 32, 32, {{2, 2}, {5, 5}, {6, 1}}, {}},
      {"leaving capped", all, {0, 0, 0, 0}, 2, 32, {{2, 2}, {5, 5}}, {}},
      {"views reaching off the map", {-100, -100, 3, 3}, {6, 6, 1000, 1000}, 32, 32, {{2, 2}}, {}},
      {"views as wide as can be", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 6, 2, 7}, 32, 32, {{2, 2}, {5, 5}}, {}},
      {"negative room", all, {0, 0, 0, 0}, -5, -5, {}, {}},
  };
  for (const StaticViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    const StaticViewResult r = CompareStaticViews(map, c.was, c.now, c.leavingRoom, c.enteringRoom);
    EXPECT_EQ(r.leaving, c.leaving);
    EXPECT_EQ(r.entering, c.entering);
  }

  // Null arrays hold nothing.
  int32_t leaving = 8, entering = 8;
  map.CompareViews(all, {0, 0, 0, 0}, nullptr, nullptr, nullptr, nullptr, &leaving, &entering);
  EXPECT_EQ(leaving, 0);
  EXPECT_EQ(entering, 0);

  // Without cells both lists are empty.
  map.FreeCells();
  const StaticViewResult none = CompareStaticViews(map, {0, 0, 4, 4}, {4, 4, 8, 8}, 32, 32);
  EXPECT_TRUE(none.leaving.empty());
  EXPECT_TRUE(none.entering.empty());
}

// -------------------------------------------------------------- origin set

TEST(StaticObjectSet, Operations) {
  struct Step {
    char op;  // 'A' Add, 'C' ClearFlag
    int32_t x, y, result;
  };
  const Step steps[] = {
      {'A', 3, 7, 0},    {'A', 3, 7, 1},    {'C', 3, 7, 0},    {'A', 3, 7, 1},   {'C', 3, 8, 1},
      {'A', 256, 0, -1}, {'A', -1, 0, -1},  {'A', 3, 256, -1}, {'A', 3, -1, -1}, {'C', 256, 0, -1},
      {'C', -1, 7, -1},  {'C', 3, 256, -1}, {'C', 3, -1, -1},
  };
  auto set = std::make_unique<StaticObjectSet>();
  for (const Step& s : steps)
    EXPECT_EQ(s.op == 'A' ? set->Add(s.x, s.y) : set->ClearFlag(s.x, s.y), s.result)
        << s.op << " " << s.x << "," << s.y;
  // (3, 7) is a member whose flag is clear; the refused calls widened
  // nothing.
  uint8_t xs[4], ys[4];
  EXPECT_EQ(set->GetFlagged(xs, ys, 4), 0);
  EXPECT_EQ(set->LowestX(), 3);
  EXPECT_EQ(set->HighestX(), 3);

  // A bucket takes every y once and then still refuses what lies outside.
  for (int32_t y = 0; y < 256; ++y) ASSERT_EQ(set->Add(0, y), 0);
  EXPECT_EQ(set->Add(0, 255), 1);
  EXPECT_EQ(set->Add(0, 256), -1);
}

TEST(StaticObjectSet, FlaggedMembersByAscendingXThenInOrderAdded) {
  auto set = std::make_unique<StaticObjectSet>();
  uint8_t xs[8], ys[8];
  EXPECT_EQ(set->GetFlagged(xs, ys, 8), 0);  // empty
  for (auto [x, y] : {StaticOrigin{9, 1}, StaticOrigin{2, 5}, StaticOrigin{9, 0}, StaticOrigin{2, 4},
                      StaticOrigin{255, 255}, StaticOrigin{0, 3}})
    ASSERT_EQ(set->Add(x, y), 0);
  ASSERT_EQ(set->ClearFlag(9, 1), 0);
  ASSERT_EQ(set->ClearFlag(0, 3), 0);
  const auto flagged = [&](int32_t maximum) {
    StaticOrigins out;
    const int32_t n = set->GetFlagged(xs, ys, maximum);
    for (int32_t i = 0; i < n; ++i) out.emplace_back(xs[i], ys[i]);
    return out;
  };
  EXPECT_EQ(flagged(8), (StaticOrigins{{2, 5}, {2, 4}, {9, 0}, {255, 255}}));
  EXPECT_EQ(flagged(2), (StaticOrigins{{2, 5}, {2, 4}}));
  EXPECT_EQ(flagged(0), StaticOrigins{});
  EXPECT_EQ(flagged(-1), StaticOrigins{});
  EXPECT_EQ(set->GetFlagged(nullptr, ys, 8), 0);

  set->Clear();
  EXPECT_TRUE(set->IsEmpty());
  EXPECT_EQ(set->LowestX(), 256);
  EXPECT_EQ(set->HighestX(), -1);
  EXPECT_EQ(set->ClearFlag(2, 5), 1);
  EXPECT_EQ(flagged(8), StaticOrigins{});
}

// ------------------------------------------------------ heights and array

TEST(StaticHeightArray, GrowsInBlocksOfNotKnownEntries) {
  TArray<int, 1024> a;
  EXPECT_EQ(a.Size(), 0u);
  EXPECT_EQ(a.Fill(), -1);
  a.At(0) = 7;
  ASSERT_EQ(a.Size(), 1024u);
  EXPECT_EQ(a.At(1), -1);
  EXPECT_EQ(a.At(1023), -1);
  EXPECT_EQ(a.Size(), 1024u);
  EXPECT_EQ(a.At(1024), -1);
  EXPECT_EQ(a.Size(), 2048u);
  EXPECT_EQ(a.At(0), 7);
  EXPECT_EQ(a.At(5000), -1);
  EXPECT_EQ(a.Size(), 5120u);
  // A negative index names no entry: a write there lands nowhere.
  a.At(-1) = 99;
  EXPECT_EQ(a.At(-1), -1);
  EXPECT_EQ(a.Size(), 5120u);
}

TEST_F(StaticHeightFixture, HeightCacheAsksOnceAndKeepsMissingPictures) {
  StaticHeightCache cache;
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.GetHeight(kStaticPic29), 29);
  EXPECT_EQ(cache.Size(), 1024u);
  EXPECT_EQ(cache.GetHeight(kStaticPic0), 0);
  EXPECT_EQ(cache.GetHeight(kStaticPicMissing), StaticHeightCache::kNoPicture);
  EXPECT_EQ(cache.At(kStaticPicMissing), -2);
  EXPECT_EQ(cache.At(kStaticPic14), -1);  // never asked

  // The missing picture arrives: the cache does not ask again, while a
  // number never asked for reads the new archive.
  std::vector<qvfmt::ArchiveEntry> more = StaticHeightPictures();
  more.push_back(StaticHeightPicture(kStaticPicMissing, 50));
  more.push_back(StaticHeightPicture(100, 33));
  qvtest::ScopedArchive later(GetIaArchive(), more);
  EXPECT_EQ(cache.GetHeight(kStaticPicMissing), -2);
  EXPECT_EQ(cache.GetHeight(100), 33);

  // Numbers outside the u16 range name no picture and grow nothing.
  EXPECT_EQ(cache.GetHeight(-1), -2);
  EXPECT_EQ(cache.GetHeight(0x10000 + kStaticPic29), -2);
  EXPECT_EQ(cache.Size(), 1024u);
}

TEST(StaticHeightCache, WithoutTheLibraryNothingIsRemembered) {
  ASSERT_EQ(StaticObjImageLib::GetInstance(), nullptr);
  StaticHeightCache cache;
  EXPECT_EQ(cache.GetHeight(3), -2);
  EXPECT_EQ(cache.At(3), -1);
}

}  // namespace
