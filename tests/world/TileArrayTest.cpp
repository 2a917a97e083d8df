// The linked grid of animated tiles and the per-layer cell index.
#include "world/TileArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/TileCellIndex.h"

namespace {

std::vector<int32_t> WalkFloor(TileArray& a, int32_t row, int32_t from, int32_t to) {
  std::vector<int32_t> columns;
  a.BeginRow(row, from, to);
  int32_t r = 0, c = 0;
  uint16_t t = 0;
  while (a.NextFloorTile(&r, &c, &t)) columns.push_back(c);
  a.EndRow();
  return columns;
}

}  // namespace

TEST(TileArray, LinksPointAtTheNextSetCellOfTheLayer) {
  TileArray a;
  a.Init(3, 5);
  a.SetFloorTile(1, 3, 40);
  EXPECT_EQ(a.LinkAt(0, 1, 0), 3);
  EXPECT_EQ(a.LinkAt(0, 1, 1), 3);
  EXPECT_EQ(a.LinkAt(0, 1, 2), 3);
  EXPECT_EQ(a.LinkAt(0, 1, 3), 5) << "the cell's own link stays";
  a.SetFloorTile(1, 1, 41);
  EXPECT_EQ(a.LinkAt(0, 1, 0), 1);
  EXPECT_EQ(a.LinkAt(0, 1, 2), 3);
  EXPECT_EQ(a.LinkAt(1, 1, 0), 5) << "the other layers are untouched";
  EXPECT_EQ(a.LinkAt(0, 0, 0), 5);
  a.SetWallTile1(7, 0, 1);  // outside: nothing
  a.SetWallTile2(0, -1, 1);
  EXPECT_EQ(a.TileAt(2, 0, 0), 0);
}

TEST(TileArray, RowWalksClipAndSkip) {
  TileArray a;
  a.Init(3, 5);
  for (int32_t c = 0; c < 5; ++c) a.SetFloorTile(0, c, 9);
  a.SetFloorTile(2, 2, 9);
  a.SetWallTile2(2, 0, 3);

  struct Case {
    int32_t row, from, to;
    std::vector<int32_t> columns;
  };
  const Case cases[] = {
      {0, 0, 100, {0, 1, 2, 3}},  // the spare column 4 is never walked
      {0, -4, 2, {0, 1}},         // a negative start begins at 0
      {1, 0, 5, {}},              // an empty row ends at once
      {2, 0, 5, {2}},             // another layer's tile is skipped
      {-1, 0, 5, {}},             // negative rows (the view grown by 3) are refused
      {3, 0, 5, {}},              // so are rows past the array
  };
  for (const Case& c : cases) EXPECT_EQ(WalkFloor(a, c.row, c.from, c.to), c.columns) << c.row << " " << c.from;

  // A refused row does not repeat the walk before it.
  a.BeginRow(0, 0, 5);
  a.BeginRow(-2, 0, 5);
  int32_t r, col;
  uint16_t t;
  EXPECT_FALSE(a.NextFloorTile(&r, &col, &t));
  a.BeginRow(2, 0, 5);
  ASSERT_TRUE(a.NextWallTile2(&r, &col, &t));
  EXPECT_EQ(col, 0);
  EXPECT_EQ(t, 3);
  EXPECT_FALSE(a.NextWallTile1(&r, &col, &t));
}

TEST(TileCellIndex, CountsTheMapAndFillsTheVisibleCells) {
  // Tile 7 in 7 cells of a 4 x 6 map, tile 3 in one.
  TileArray a;
  a.Init(4, 6);
  const int32_t sevens[][2] = {{0, 0}, {0, 4}, {1, 1}, {2, 2}, {2, 3}, {3, 0}, {3, 4}};
  for (auto [r, c] : sevens) a.SetFloorTile(r, c, 7);
  a.SetFloorTile(1, 4, 3);
  TileCellIndex index;
  index.AddPosition(0, 0, 7);  // counting state: nothing
  a.BuildIndex(&index, 0);
  ASSERT_TRUE(index.IsBuilt());
  EXPECT_EQ(index.EntryCount(), 2);
  EXPECT_EQ(index.IndexOf(5), 1);
  ASSERT_NE(index.Find(7), nullptr);
  EXPECT_EQ(index.Find(7)->total, 7);

  // The view covers rows 2..3, columns 0..3: three of the sevens.
  index.ResetPositions();
  for (int32_t row = 2; row < 4; ++row) {
    a.BeginRow(row, 0, 4);
    int32_t r, c;
    uint16_t t;
    while (a.NextFloorTile(&r, &c, &t)) index.AddPosition(r, c, t);
    a.EndRow();
  }
  EXPECT_EQ(index.Find(7)->filled, 3) << "(2,2), (2,3), (3,0)";
  int32_t count = -1;
  const TileCellPosition* cells = index.FindCells(7, &count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(cells[0].row, 2);
  EXPECT_EQ(cells[2].column, 0);

  // More positions than the total are ignored.
  for (int i = 0; i < 10; ++i) index.AddPosition(0, i, 3);
  EXPECT_EQ(index.Find(3)->filled, 1);
  count = -1;
  EXPECT_EQ(index.FindCells(99, &count), nullptr);
  EXPECT_EQ(count, -1);

  TileCellIndex other;
  a.BuildIndex(&other, 5);
  EXPECT_TRUE(other.IsBuilt());
  EXPECT_EQ(other.EntryCount(), 0);
}

TEST(TileCellIndex, TotalSevenFilledTwo) {
  TileArray a;
  a.Init(8, 3);
  for (int32_t r = 0; r < 7; ++r) a.SetWallTile1(r, 1, 12);
  TileCellIndex index;
  a.BuildIndex(&index, 1);
  for (int32_t r = 5; r < 7; ++r) {
    a.BeginRow(r, 0, 3);
    int32_t row, c;
    uint16_t t;
    while (a.NextWallTile1(&row, &c, &t)) index.AddPosition(row, c, t);
  }
  EXPECT_EQ(index.Find(12)->total, 7);
  int32_t count = 0;
  ASSERT_NE(index.FindCells(12, &count), nullptr);
  EXPECT_EQ(count, 2);
}
