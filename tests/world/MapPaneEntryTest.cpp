// Entering a map through the server's packets: map size, rows and areas,
// the player's position and own figure; the static objects of the view and
// the animated tiles that entering collects.
#include <gtest/gtest.h>

#include <vector>

#include "core/LObject.h"
#include "display/PaletteMan.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"
#include "support/FakeWindowOpener.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/MapFileWriter.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "world/HumanPane.h"
#include "world/MapPacketVectors.h"
#include "world/MapPane.h"
#include "world/MapProgressDisplay.h"
#include "world/MapTileImageLib.h"
#include "world/ObjectList.h"
#include "world/StaticObjectPane.h"
#include "world/TileAnimationManager.h"
#include "world/TileCellIndex.h"
#include "world/TileTables.h"

namespace {

// The own figure's id: AddPlayer builds the HumanPane with it, and a DrawHuman record carrying it
// is what ends IsWaitingForOwnFigure.
constexpr uint32_t kEntryPlayerId = 0x10000001;
// A second map number whose file is plain floor 3, so switching to it and back to kMapNumber
// forces a reload from the file.
constexpr uint16_t kEntryOtherMap = 2;

// Map 1 with walls around (20, 20) and one far away; map 2 plain.
MapViewFixture::Options EntryMapOptions() {
  MapViewFixture::Options o;
  qvfmt::MapFileWriter first(MapViewFixture::kMapWidth, MapViewFixture::kMapHeight);
  first.FillFloor(1);
  // The statics at (21, 20), (18, 22) and (19, 19) lie within the view centred on (20, 20), so
  // they are the three entries the first test expects; the one at (2, 2) must never appear.
  first.SetStatic1(21, 20, 5);
  first.SetStatic1(18, 22, 6);
  // Statics() finds this static2 cell in slot 0 and the SetStatic1 cells in slot 1, as the
  // expected list in the first test shows.
  first.At(19, 19).static2 = 7;
  first.SetStatic1(2, 2, 8);  // outside the view of (20, 20)
  o.advEntries.push_back({qvfmt::MapEntryName(MapViewFixture::kMapNumber), first.Bytes()});
  qvfmt::MapFileWriter second(MapViewFixture::kMapWidth, MapViewFixture::kMapHeight);
  second.FillFloor(3);
  o.advEntries.push_back({qvfmt::MapEntryName(kEntryOtherMap), second.Bytes()});
  return o;
}

// The map number, the fixture's width and height, the flags byte under test, then a byte the first
// test reads back as GetMapByte() == 4, and three zero bytes.
std::vector<uint8_t> EntryMapSize(uint16_t map, uint8_t flags = 0) {
  return PacketWriter(0x15).U16(map).U8(MapViewFixture::kMapWidth).U8(MapViewFixture::kMapHeight).U8(flags).U8(4).U24(0);
}

std::vector<uint8_t> EntryPosition(uint16_t x, uint16_t y) { return PacketWriter(0x04).U16(x).U16(y); }

// For every column three 16-bit words, the second of them 9 at column wallAt and 0 elsewhere; the
// default 0xFFFF is no column of the map, so such a row carries no wall.
std::vector<uint8_t> EntryRow(uint16_t y, uint16_t wallAt = 0xFFFF) {
  PacketWriter p(0x3C);
  p.U16(y);
  for (uint16_t x = 0; x < MapViewFixture::kMapWidth; ++x) p.U16(1).U16(x == wallAt ? 9 : 0).U16(0);
  return p;
}

class MapEntryFixture : public testing::Test {
 protected:
  MapEntryFixture() : f(EntryMapOptions()) { view = f.View(); }

  // The player is set on the view before it joins the list; the list may not exist yet when the
  // map is not open, hence the null check.
  HumanPane* AddPlayer() {
    auto* player = new HumanPane(kEntryPlayerId, 20, 20, 1, nullptr);
    view->SetPlayer(player);
    if (ObjectList* list = view->GetObjectList()) list->Add(player);
    return player;
  }
  // Read as signed; the first test expects 2 while a map is being entered and 0 once the position
  // has arrived.
  int8_t Cursor() { return static_cast<int8_t>(ScreenPane::GetInstance()->CurrentShape()); }
  // The static objects of the list as (x, y, slot) triples.
  std::vector<std::vector<uint32_t>> Statics() {
    std::vector<std::vector<uint32_t>> out;
    ObjectList* list = view->GetObjectList();
    if (!list) return out;
    // Rows outside, columns inside, slot 0 before slot 1, so the result is sorted by y, then x,
    // then slot; the expected vectors are written in that order.
    for (int32_t y = 0; y < MapViewFixture::kMapHeight; ++y)
      for (int32_t x = 0; x < MapViewFixture::kMapWidth; ++x)
        for (uint8_t slot = 0; slot < 2; ++slot)
          if (list->FindStaticObject(x, y, slot)) out.push_back({uint32_t(x), uint32_t(y), slot});
    return out;
  }
  // Counts every live object cell by cell over the list's object area, which catches a second wall
  // pane in a cell that Statics() would still report only once.
  int CountObjects() {
    int n = 0;
    ObjectList* list = view->GetObjectList();
    Rect area;
    list->GetObjectArea(&area);
    for (int32_t y = area.top; y < area.bottom; ++y)
      for (int32_t x = area.left; x < area.right; ++x) {
        int32_t node = ObjectList::kNoNode;
        // GetFirstInCell fills node and says whether the cell has one; GetNextInCell steps on
        // until it reports false.
        for (bool more = list->GetFirstInCell(x, y, &node); more; more = list->GetNextInCell(&node))
          if (list->GetLiveObject(node)) ++n;
      }
    return n;
  }

  MapViewFixture f;
  FakeWindowOpener windows;
  MapPane* view = nullptr;
};

TEST_F(MapEntryFixture, SizePositionAndOwnFigureEnterTheMapStepByStep) {
  f.OpenMap();
  view->CenterOnCell(20, 20);
  HumanPane* player = AddPlayer();
  // A monster record that entering another map has to remove while the player survives.
  ASSERT_TRUE(f.Feed(mapvec::DrawObjects({{21, 21, 70, 0x4000}})));
  ASSERT_NE(view->FindObject(70), nullptr);

  // Entering map 2 clears the objects, loads its file, sets the cursor, closes the field map
  // window once and builds no statics, since no position has come yet.
  ASSERT_TRUE(f.Feed(EntryMapSize(kEntryOtherMap)));
  f.Run(1);
  EXPECT_TRUE(view->IsEnteringMap());
  EXPECT_TRUE(view->IsMapEntered());
  EXPECT_EQ(view->FindObject(70), nullptr) << "every object but the player is gone";
  EXPECT_TRUE(LObject::IsAlive(player->AsObject()));
  EXPECT_EQ(view->GetGrid().GetMapNumber(), kEntryOtherMap);
  EXPECT_EQ(view->GetGrid().GetFloorTile(5, 5), 3);
  EXPECT_EQ(view->GetMapByte(), 4);
  EXPECT_EQ(Cursor(), 2);
  EXPECT_EQ(windows.fieldMapCloses, 1);
  EXPECT_TRUE(Statics().empty());

  // Back on map 1, the statics are built only when the position arrives, from the view around (20,
  // 20).
  ASSERT_TRUE(f.Feed(EntryMapSize(MapViewFixture::kMapNumber)));
  ASSERT_TRUE(f.Feed(EntryPosition(20, 20)));
  EXPECT_FALSE(view->IsEnteringMap());
  EXPECT_TRUE(view->IsPositionReceived());
  EXPECT_TRUE(view->IsWaitingForOwnFigure());
  EXPECT_EQ(Cursor(), 0);
  const std::vector<std::vector<uint32_t>> built = {{19, 19, 0}, {21, 20, 1}, {18, 22, 1}};
  EXPECT_EQ(Statics(), built) << "the walls in view, not the far one";

  // A repeated position must not add a second set of statics.
  ASSERT_TRUE(f.Feed(EntryPosition(20, 20)));
  EXPECT_EQ(Statics(), built) << "a second position builds nothing more";
  // The record for the player's own id ends the wait for the own figure.
  ASSERT_TRUE(f.Feed(mapvec::DrawHuman(kEntryPlayerId, 20, 20, "me")));
  EXPECT_FALSE(view->IsWaitingForOwnFigure());
  EXPECT_EQ(GetFatalError(), 0);
}

TEST_F(MapEntryFixture, TheSameMapKeepsItsGridAndANewOneLoads) {
  ASSERT_TRUE(f.Feed(EntryMapSize(MapViewFixture::kMapNumber)));
  // An area packet covering cell (0, 0), whose first 16-bit value the next line reads back as that
  // cell's floor tile.
  ASSERT_TRUE(f.Feed(PacketWriter(0x06).U8(0).U8(0).U8(1).U8(1).U16(4).U16(0).U16(0)));
  EXPECT_EQ(view->GetGrid().GetFloorTile(0, 0), 4);
  ASSERT_TRUE(f.Feed(EntryMapSize(MapViewFixture::kMapNumber)));
  EXPECT_EQ(view->GetGrid().GetFloorTile(0, 0), 4) << "the cells the server patched stay";
  EXPECT_NE(view->GetObjectList(), nullptr);
  // Leaving for map 2 and coming back drops the patch: floor 1 comes from the file again.
  ASSERT_TRUE(f.Feed(EntryMapSize(kEntryOtherMap)));
  ASSERT_TRUE(f.Feed(EntryMapSize(MapViewFixture::kMapNumber)));
  EXPECT_EQ(view->GetGrid().GetFloorTile(0, 0), 1) << "another map number reloads";
}

TEST_F(MapEntryFixture, MapFlagsAndTheTintOfANewMap) {
  struct FlagCase {
    uint8_t flags;
    bool secondTileSet;
  };
  // Only the 0x80 case selects the second tile set; 0x43 sets other bits and must not.
  for (const FlagCase& c : {FlagCase{0x00, false}, FlagCase{0x43, false}, FlagCase{0x80, true}}) {
    SCOPED_TRACE(int(c.flags));
    // A non-clear tint is set before each map size so the check below sees the map size reset it.
    view->SetViewTint(10, 20, 30, 5);
    ASSERT_TRUE(f.Feed(EntryMapSize(MapViewFixture::kMapNumber, c.flags)));
    EXPECT_EQ(view->GetMapFlags(), c.flags);
    EXPECT_EQ(MapUsesSecondTileSet(), c.secondTileSet);
    uint8_t r = 1, g = 1, b = 1, level = 0;
    view->GetTint(&r, &g, &b, &level);
    EXPECT_EQ(level, MapPane::kClearTintLevel) << "a new map is not blacked out";
  }
}

TEST_F(MapEntryFixture, BuildingTwiceGivesTheSameSet) {
  f.OpenMap();
  view->CenterOnCell(20, 20);
  view->BuildStaticObjects();
  const auto first = Statics();
  const int objects = CountObjects();
  view->BuildStaticObjects();
  EXPECT_EQ(Statics(), first);
  EXPECT_EQ(CountObjects(), objects);
  // This area packet rebuilds statics over a cell; the object count must not grow.
  ASSERT_TRUE(f.Feed(PacketWriter(0x06).U8(0).U8(0).U8(1).U8(1).U16(1).U16(0).U16(0)));
  EXPECT_EQ(CountObjects(), objects) << "an area builds no second wall";
}

TEST_F(MapEntryFixture, TheLastRowOfAnEntryLeavesTheWallsToThePosition) {
  // The view of the previous map also shows the cell of the new wall.
  f.OpenMap();
  // Centred on (27, 27) before the switch, so the old view already covers (30, 30) when its row
  // arrives.
  view->CenterOnCell(27, 27);
  ASSERT_TRUE(f.Feed(EntryMapSize(kEntryOtherMap)));
  // Only row 30 carries a wall, at column 30; it must wait for the position instead of being built
  // at the old origin.
  for (uint16_t y = 0; y < MapViewFixture::kMapHeight; ++y) ASSERT_TRUE(f.Feed(EntryRow(y, y == 30 ? 30 : 0xFFFF)));
  EXPECT_TRUE(Statics().empty()) << "no origin for the new map yet";
  ASSERT_TRUE(f.Feed(EntryPosition(30, 30)));
  ASSERT_EQ(Statics(), (std::vector<std::vector<uint32_t>>{{30, 30, 1}}));
  // Built where the new origin puts it.
  ObjectPane* wall = view->GetObjectList()->FindStaticObject(30, 30, 1);
  // A pane placed now uses the new origin; equal frames show the wall was placed there and not at
  // the view of (27, 27).
  auto* probe = new StaticObjectPane(30, 30, 1, 9);
  view->PlaceObject(probe);
  Rect a, b;
  wall->GetFrame(&a);
  probe->GetFrame(&b);
  EXPECT_EQ(a, b);
  view->DisposeObject(probe);

  // Rows of the map in view build at the origin they find, once.
  for (uint16_t y = 0; y < MapViewFixture::kMapHeight; ++y) ASSERT_TRUE(f.Feed(EntryRow(y, y == 31 ? 31 : 0xFFFF)));
  EXPECT_EQ(Statics(), (std::vector<std::vector<uint32_t>>{{30, 30, 1}, {31, 31, 1}}));
}

TEST_F(MapEntryFixture, RowsBeforeTheLastShowTheDownloadsProgress) {
  // The GUI object supplies the sample progress picture the view draws while the rows come in.
  GUI gui;
  f.OpenMap();
  view->CenterOnCell(20, 20);
  ASSERT_TRUE(f.Feed(EntryMapSize(kEntryOtherMap)));
  f.Run(1);
  // The sample picture centred in the view; its bar's first and last pixel
  // column, halfway down.
  const Rect bar = gui_sample::kMapProgressBar;
  // The picture is centred in the view; v is the middle row of its bar in view coordinates, and
  // the lambdas read the bar's first and last pixel column and the view's top-left corner.
  const int32_t dx = view->BoundsRect()->Width() / 2 - gui_sample::kMapProgressWidth / 2;
  const int32_t dy = view->BoundsRect()->Height() / 2 - gui_sample::kMapProgressHeight / 2;
  const int32_t v = dy + (bar.top + bar.bottom) / 2;
  auto barEnd = [&] { return PaneHarness::PanePixel(view, v, dx + bar.right - 1); };
  auto barStart = [&] { return PaneHarness::PanePixel(view, v, dx + bar.left); };
  auto corner = [&] { return PaneHarness::PanePixel(view, 0, 0); };
  ASSERT_TRUE(f.Feed(EntryRow(0)));
  EXPECT_TRUE(MapGrid::ProgressImages().IsLoaded());
  EXPECT_TRUE(view->HasDirtyArea());
  EXPECT_EQ(corner(), 0) << "the view is erased around the picture";
  EXPECT_NE(barStart(), 0) << "the head of the bar";
  // The bar's last column before it is full; the row before the last must change it.
  const uint16_t emptyEnd = barEnd();
  ASSERT_TRUE(f.Feed(EntryRow(MapViewFixture::kMapHeight - 2)));
  EXPECT_NE(barEnd(), emptyEnd) << "the bar reaches its end with the row before the last";
  // Erased first, so a zero head after the last row shows the bar was not drawn again.
  view->EraseRect(view->BoundsRect());
  ASSERT_TRUE(f.Feed(EntryRow(MapViewFixture::kMapHeight - 1)));
  EXPECT_EQ(barStart(), 0) << "the last row finishes the map instead";
}

}  // namespace

namespace {

// The animated tiles: bit 0 of a tile's flags; the palettes and the tile
// animations exist as in the game.
TEST(MapEntryAnimatedTiles, TheMapCollectsOnceAndTheViewCollectsItsCells) {
  MapViewFixture::Options o;
  qvfmt::MapFileWriter map(MapViewFixture::kMapWidth, MapViewFixture::kMapHeight);
  map.FillFloor(1);
  // Floor 4 in three cells: two within the view of (20, 20), one at (1, 1) outside it.
  map.At(20, 21).floor = 4;
  map.At(22, 19).floor = 4;
  map.At(1, 1).floor = 4;  // far from the view
  o.advEntries.push_back({qvfmt::MapEntryName(MapViewFixture::kMapNumber), map.Bytes()});
  MapViewFixture f(std::move(o));
  // Remembers whether the flag tables existed, so the end of the test deletes only those it
  // created.
  const bool ownFlags = GroundTileFlags() == nullptr;
  const bool ownStaticFlags = StaticTileFlags() == nullptr;
  InitGroundTileFlags();
  InitStaticTileFlags();
  // Bit 0 on tile 4 makes it an animated tile.
  GroundTileFlags()->AddFlags(4, 1);
  auto* palettes = new PaletteMan;
  auto* animations = new TileAnimationManager;
  MapPane* view = f.View();

  // The map contains tile 4, so animation turns on, but no cells are collected before the
  // position.
  ASSERT_TRUE(f.Feed(EntryMapSize(MapViewFixture::kMapNumber)));
  EXPECT_TRUE(view->IsTileAnimationOn());
  int32_t count = -1;
  view->GetGroundIndex()->FindCells(4, &count);
  EXPECT_EQ(count, 0) << "nothing on screen while entering";
  ASSERT_TRUE(f.Feed(EntryPosition(20, 20)));
  count = -1;
  // Both in-view cells, (22, 19) and (20, 21), are found; the one in row 19 comes first, and (1,
  // 1) is left out.
  const TileCellPosition* cells = view->GetGroundIndex()->FindCells(4, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(cells[0].row, 19);
  EXPECT_EQ(cells[0].column, 22);
  EXPECT_EQ(view->GetLastCollectedCells(), view->GetGeometry().GetVisibleCellRect());

  // A plain map turns the animation off.
  ASSERT_TRUE(f.Feed(EntryMapSize(kEntryOtherMap)));
  EXPECT_FALSE(view->IsTileAnimationOn());

  // The view goes before the managers and flag tables it was built with.
  f.DestroyView();
  delete animations;
  delete palettes;
  if (ownFlags) delete GroundTileFlags();
  if (ownStaticFlags) delete StaticTileFlags();
}

}  // namespace
