/*
 * Checks MapGeometry's mapping between map cells and pane pixels and its helpers for directions
 * and bounds. The cell-to-pixel tests pin a cell's top corner and the per-step offsets. The round
 * trip then feeds each cell's centre back through PanePointToCell. Off the canvas's map area that
 * inverse is allowed to miss by a cell. The last tests cover the direction tables, the half-open
 * map bounds and the rectangles derived from the origin.
 */
#include "world/MapGeometry.h"

#include <gtest/gtest.h>

namespace {

// Half-open test: top and left are inside, bottom and right are not.
bool InClip(Point p) {
  const Rect& c = MapGeometry::kMapClip;
  return p.v >= c.top && p.v < c.bottom && p.h >= c.left && p.h < c.right;
}

}  // namespace

TEST(MapGeometry, OriginCellTopCorner) {
  MapGeometry g;
  g.origin = {5, 7};
  // The origin cell's top corner sits at (-126, 364), and each cell step moves it by fixed
  // amounts.
  EXPECT_EQ(g.CellToPanePoint({5, 7}), (Point{-126, 364}));
  EXPECT_EQ(g.CellToPanePoint({6, 7}), (Point{-112, 392})) << "right is half a diamond down and right";
  EXPECT_EQ(g.CellToPanePoint({5, 8}), (Point{-112, 336}));
  EXPECT_EQ(CellDeltaToPixels({1, 0}), (Point{14, 28}));
  // A step in x is (14, 28) and a step in y is (14, -28): for {3, 5}, v = 3·14 + 5·14 = 112 and h
  // = 3·28 − 5·28 = −56.
  EXPECT_EQ(CellDeltaToPixels({3, 5}), (Point{112, -56}));
}

TEST(MapGeometry, CentresInTheMapAreaRoundTrip) {
  for (Cell origin : {Cell{0, 0}, Cell{10, 3}, Cell{-4, -6}}) {
    MapGeometry g;
    g.origin = origin;
    int checked = 0;
    for (int dy = -40; dy <= 60; ++dy)
      for (int dx = -40; dx <= 60; ++dx) {
        const Cell cell{origin.x + dx, origin.y + dy};
        Point centre = g.CellToPanePoint(cell);
        // CellToPanePoint gives the top corner, so 14 pixels down (half the 28-pixel row step)
        // gives the centre.
        centre.v += 14;
        if (!InClip(centre)) continue;
        ++checked;
        ASSERT_EQ(g.PanePointToCell(centre), cell) << dx << "," << dy;
      }
    // Guards against the clip test skipping nearly every cell and the loop passing with little
    // checked.
    EXPECT_GT(checked, 200);
  }
}

TEST(MapGeometry, OffCanvasCentreCanBeOneCellOff) {
  // Left of the canvas's map area the divisions truncate toward zero.
  MapGeometry g;
  g.origin = {3, 4};
  // Thirteen steps in y put the centre 13 × 28 = 364 pixels left of the origin corner, outside
  // kMapClip.
  Point centre = g.CellToPanePoint({3, 4 + 13});
  centre.v += 14;
  EXPECT_FALSE(InClip(centre));
  EXPECT_EQ(g.PanePointToCell(centre), (Cell{4, 17}));
  // Truncation toward zero, not flooring: -1 / 14 and -1 / 28 are 0.
  EXPECT_EQ(g.PanePointToCell(Point{41, 13}), g.PanePointToCell(Point{42, 14}));
}

TEST(MapGeometry, Directions) {
  struct Case {
    uint8_t direction;
    Cell delta;
    uint8_t opposite, side, oppositeSide;
  } cases[] = {
      {0, {0, -1}, 2, 1, 4},
      {1, {1, 0}, 3, 2, 8},
      {2, {0, 1}, 0, 4, 1},
      {3, {-1, 0}, 1, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.direction});
    // Starting from {9, 9} shows that DirectionDelta overwrites the cell rather than adding to it.
    Cell d{9, 9};
    EXPECT_TRUE(DirectionDelta(d, c.direction));
    EXPECT_EQ(d, c.delta);
    EXPECT_EQ(OppositeDirection(c.direction), c.opposite);
    EXPECT_EQ(DirectionSideBit(c.direction), c.side);
    EXPECT_EQ(OppositeSideBit(c.direction), c.oppositeSide);
    EXPECT_EQ(DirectionSideBit(c.opposite), c.oppositeSide);
  }
  // For values past 3, DirectionDelta fails and leaves its argument untouched, OppositeDirection
  // still gives 2 and the side bit is 0.
  for (uint8_t bad : {4, 5, 255}) {
    Cell d{7, -3};
    EXPECT_FALSE(DirectionDelta(d, bad));
    EXPECT_EQ(d, (Cell{7, -3})) << "left as it was";
    EXPECT_EQ(OppositeDirection(bad), 2);
    EXPECT_EQ(DirectionSideBit(bad), 0);
  }
}

TEST(MapGeometry, MapBoundsAndRectangles) {
  MapGeometry g;
  g.mapWidth = 40;
  g.mapHeight = 30;
  for (Cell off : {Cell{-1, 0}, Cell{0, -1}, Cell{40, 0}, Cell{0, 30}, Cell{40, 30}}) EXPECT_FALSE(g.IsInsideMap(off));
  for (Cell in : {Cell{0, 0}, Cell{39, 29}}) EXPECT_TRUE(g.IsInsideMap(in));

  g.origin = {-3, 20};
  // The visible rect is clamped to the map: left −3 becomes 0 and bottom stops at the 30 rows. The
  // view rect keeps negative left and top.
  EXPECT_EQ(g.GetVisibleCellRect(), (Rect{20, 0, 30, 21}));
  EXPECT_EQ(g.GetViewRect(), (Rect{18, -5, 46, 23}));
  g.origin = {0, 0};
  // The origin cell spans 27 rows (−126 to −99) and 56 columns centred on the corner's h of 364.
  EXPECT_EQ(g.GetCellRect({0, 0}), (Rect{-126, 336, -99, 392}));
}
