// The map object pane: attachment slots, tint, the shade band, redrawing on
// the map view, and placing objects at their cells.
#include "world/ObjectPane.h"

#include <gtest/gtest.h>

#include <memory>

#include "display/PixelTables.h"
#include "support/FakeMapView.h"
#include "support/formats/MapFileWriter.h"
#include "support/PaneHarness.h"
#include "support/TestFigure.h"
#include "world/MapGeometry.h"
#include "world/MapGrid.h"
#include "world/ObjectPlacement.h"
#include "world/StaticObjectPane.h"
#include "world/TileAttrTable.h"

namespace {

// Slots 0 to 3 are accepted, while 4 and -1 are refused, and an occupied slot refuses a second
// child.
TEST(ObjectPaneSlots, AttachMovesDetachClearsAndDestroyingForgets) {
  auto owner = std::make_unique<TestFigure>(1, 0, 0);
  auto other = std::make_unique<TestFigure>(2, 0, 0);
  auto child = std::make_unique<TestFigure>(3, 0, 0);
  EXPECT_FALSE(owner->AttachChild(4, child.get()));
  EXPECT_FALSE(owner->AttachChild(-1, child.get()));
  EXPECT_EQ(owner->GetChild(4), nullptr);
  ASSERT_TRUE(owner->AttachChild(1, child.get()));
  EXPECT_FALSE(owner->AttachChild(1, other.get()));  // taken
  EXPECT_EQ(child->GetOwner(), owner.get());

  // Attaching elsewhere moves it.
  ASSERT_TRUE(other->AttachChild(2, child.get()));
  EXPECT_EQ(owner->GetChild(1), nullptr);
  EXPECT_EQ(other->GetChild(2), child.get());
  EXPECT_FALSE(owner->DetachChild(child.get()));
  EXPECT_TRUE(other->DetachChild(child.get()));
  EXPECT_EQ(child->GetOwner(), nullptr);

  // A rider that goes leaves its slot; an owner that goes leaves no rider
  // pointing at it.
  ASSERT_TRUE(owner->AttachChild(0, child.get()));
  // Destroying the child clears the owner's slot 0.
  child.reset();
  EXPECT_EQ(owner->GetChild(0), nullptr);
  auto rider = std::make_unique<TestFigure>(4, 0, 0);
  ASSERT_TRUE(owner->AttachChild(3, rider.get()));
  // Destroying the owner clears the rider's back pointer.
  owner.reset();
  EXPECT_EQ(rider->GetOwner(), nullptr);
  // With no owner left, DetachFromOwner must not touch the destroyed owner.
  rider->DetachFromOwner();
}

// The fake view records each rectangle marked dirty in dirty, and tests withdraw and republish it
// through MapViewInterface.
class ObjectPaneMapFixture : public testing::Test {
 protected:
  PaneHarness harness;
  FakeMapView view;
};

TEST_F(ObjectPaneMapFixture, RedrawingRepaintsThePaneAndMarksItsPlaceOnTheMap) {
  TestFigure figure(1, 0, 0);
  figure.SetFrame(Rect{50, 70, 80, 100});
  // InvalidateOnMap repaints the pane once and marks its frame dirty on the view.
  figure.InvalidateOnMap(nullptr);
  EXPECT_EQ(figure.draws, 1);
  ASSERT_EQ(view.dirty.size(), 1u);
  EXPECT_EQ(view.dirty[0], (Rect{50, 70, 80, 100}));

  // With map redraw set to 0, the pane still repaints but adds no dirty rectangle.
  figure.SetMapRedraw(0);
  figure.InvalidateOnMap(nullptr);
  EXPECT_EQ(figure.draws, 2);
  EXPECT_EQ(view.dirty.size(), 1u);

  figure.InvalidateMapArea(nullptr);  // marks without repainting
  EXPECT_EQ(figure.draws, 2);
  EXPECT_EQ(view.dirty.size(), 2u);

  // While no view is published, InvalidateOnMap does not repaint; the view is published again for
  // the tests that follow.
  MapViewInterface::Withdraw(&view);
  figure.InvalidateOnMap(nullptr);
  EXPECT_EQ(figure.draws, 2);
  MapViewInterface::Publish(&view);
}

TEST_F(ObjectPaneMapFixture, TheShadeBandLiesAtTheFootAndTintsTheFigure) {
  TestFigure figure(1, 0, 0);
  figure.SetFrame(Rect{0, 0, 60, 40});
  // For a frame with bottom 60 and depth 10, the band starts at 60 - 10 - 14 = 36, and a level of
  // 128 reads back as 16.
  figure.SetShade(40, 90, 200, 128, 10);
  EXPECT_EQ(figure.GetShadeRect(), (Rect{36, 0, 60, 40}));
  EXPECT_EQ(figure.GetShadeColour(), MakePixel(40, 90, 200));
  EXPECT_EQ(figure.GetShadeLevel(), 16);
  const int draws = figure.draws;
  figure.SetShade(40, 90, 200, 128, 10);  // unchanged: no redraw
  EXPECT_EQ(figure.draws, draws);
  // Depth 100 would give a negative top, so the band is clamped to 0, and the change costs exactly
  // one redraw.
  figure.SetShade(0, 0, 0, 0, 100);  // a band deeper than the figure starts at its top
  EXPECT_EQ(figure.GetShadeRect(), (Rect{0, 0, 60, 40}));
  EXPECT_EQ(figure.draws, draws + 1);

  // An all-zero tint counts as no tint, while any nonzero tint counts.
  figure.SetTint(0, 0, 0);
  EXPECT_FALSE(figure.IsTinted());
  figure.SetTint(11, 95, 255);
  EXPECT_TRUE(figure.IsTinted());
}

// Only floor tile 2 at cell (4, 5) differs from the floor-1 map, and that is the tile the shade
// record below covers.
TEST_F(ObjectPaneMapFixture, PlacingFramesEachKindAtItsCellAndShadesIt) {
  qvfmt::MapFileWriter map(10, 10);
  map.FillFloor(1);
  map.At(4, 5).floor = 2;
  const std::vector<uint8_t> bytes = map.Bytes();
  MapGrid grid;
  ASSERT_TRUE(grid.SetSize(10, 10));
  grid.LoadCells(bytes.data(), bytes.size(), "test map");
  MapGeometry geometry;
  geometry.mapWidth = geometry.mapHeight = 10;
  const Point p = geometry.CellToPanePoint(Cell{4, 5});

  // A 40-by-60 item is framed with its bottom at p.v + 28 and is centred horizontally on p.h.
  TestFigure item(1, 4, 5, kObjectItem);  // 40 by 60
  TestFigure monster(2, 4, 5, kObjectMonster);
  monster.SetFrame(Rect{1, 2, 3, 4});
  TestFigure creature(3, 4, 5, kObjectHuman);
  creature.creatureShape = true;
  creature.SetFrame(Rect{5, 6, 7, 8});
  // A static pane without a picture is 28 wide and 14 high; slot 0 lies right of p.h and slot 1
  // lies left of it.
  StaticObjectPane left(4, 5, 0, 0);  // no picture: 28 by 14
  StaticObjectPane right(4, 5, 1, 0);
  struct Case {
    const char* what;
    ObjectPane* pane;
    Rect frame;
  } cases[] = {
      {"item", &item, Rect{p.v + 28 - 60, p.h - 20, p.v + 28, p.h + 20}},
      {"monster", &monster, Rect{1, 2, 3, 4}},
      {"human as a creature", &creature, Rect{5, 6, 7, 8}},
      {"static, slot 0", &left, Rect{p.v + 14, p.h, p.v + 28, p.h + 28}},
      {"static, slot 1", &right, Rect{p.v + 14, p.h - 28, p.v + 28, p.h}},
  };
  for (const Case& c : cases) {
    PlaceObjectOnMap(c.pane, geometry, grid, &view);
    Rect frame;
    c.pane->GetFrame(&frame);
    EXPECT_EQ(frame, c.frame) << c.what;
  }

  // A move marks the old and the new frame; staying put marks nothing.
  view.dirty.clear();
  item.SetCell(4, 5);
  PlaceObjectOnMap(&item, geometry, grid, &view);
  EXPECT_TRUE(view.dirty.empty());
  item.SetCell(5, 5);
  PlaceObjectOnMap(&item, geometry, grid, &view);
  ASSERT_GE(view.dirty.size(), 2u);
  EXPECT_EQ(view.dirty[0], cases[0].frame);

  // The shade comes from the first shade record with a depth of the floor tile.
  TileAttrTable table;
  const std::string text = qvfmt::TileAttrText({{"Water", {{40, 90, 200, 128, 10}}, {{2, 2}}}});
  ASSERT_TRUE(table.LoadFromBuffer(text.data(), static_cast<int32_t>(text.size())));
  item.SetCell(4, 5);
  // Cell (4, 5) has floor 2, so it gets the record's colour, level 16 and depth 10 against the
  // item's height of 60.
  ApplyTileShade(&item, grid, &table);
  EXPECT_EQ(item.GetShadeColour(), MakePixel(40, 90, 200));
  EXPECT_EQ(item.GetShadeLevel(), 16);
  EXPECT_EQ(item.GetShadeRect().top, 60 - 10 - 14);
  // The grid is 10 wide, so x = 10 is outside it and the shade is left as it was.
  item.SetCell(10, 5);  // outside the grid: unchanged
  ApplyTileShade(&item, grid, &table);
  EXPECT_EQ(item.GetShadeLevel(), 16);
  // Floor 1 has no record, so the shade is cleared to level 0 and colour 0.
  item.SetCell(3, 5);  // a tile without a shade record
  ApplyTileShade(&item, grid, &table);
  EXPECT_EQ(item.GetShadeLevel(), 0);
  EXPECT_EQ(item.GetShadeColour(), 0);
  item.SetCell(4, 5);
  // A null table also clears the shade.
  ApplyTileShade(&item, grid, nullptr);  // no table
  EXPECT_EQ(item.GetShadeLevel(), 0);
}

}  // namespace
