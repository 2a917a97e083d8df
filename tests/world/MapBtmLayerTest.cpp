// The map's bottom layer: its rows and pictures, the window around the
// player and the visible list, the table answer that builds it and makes
// the map view repaint, the clipped painting, missing pictures, and answers
// that arrive for a map the view has left.
#include "world/MapBtmLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/memoryman.h"
#include "display/DirectDrawCanvas.h"
#include "display/pcxutil.h"
#include "panes/BlackHole.h"
#include "panes/MetaTable.h"
#include "panes/MetaTableManager.h"
#include "support/MapViewFixture.h"
#include "support/formats/MetaTableWriter.h"
#include "support/formats/PacketWriter.h"
#include "support/formats/PcxWriter.h"
#include "world/HumanPane.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"

namespace {

// A picture whose column c has palette index c + 1 (never 0, which would be
// black and so transparent in the keyed copy).
std::vector<uint8_t> BtmPicture(int width, int height) {
  std::vector<uint8_t> indices;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) indices.push_back(static_cast<uint8_t>(x + 1));
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 256; ++i) {
    palette[static_cast<size_t>(i) * 3] = static_cast<uint8_t>(i * 8);
    palette[static_cast<size_t>(i) * 3 + 1] = 200;
    palette[static_cast<size_t>(i) * 3 + 2] = static_cast<uint8_t>(255 - i);
  }
  return qvfmt::BuildPcx(width, height, indices, palette);
}

// The pixel of column c of a BtmPicture, as the decoder gives it.
uint16_t BtmColumnPixel(int width, int column) {
  const std::vector<uint8_t> pcx = BtmPicture(width, 1);
  uint16_t* pixels = nullptr;
  int32_t w = 0, h = 0;
  EXPECT_EQ(DecodePcx16(pcx.data(), pcx.size(), &pixels, &w, &h, -1, nullptr, nullptr), 0);
  const uint16_t value = pixels[column];
  MemoryMan::Free(pixels);
  return value;
}

MapViewFixture::Options BtmOptions() {
  MapViewFixture::Options o;
  o.seoEntries.push_back({"btm00012.pcx", BtmPicture(64, 32)});
  o.seoEntries.push_back({"btm00007.pcx", BtmPicture(16, 8)});
  return o;
}

uint16_t BtmPixel(Canvas& c, int32_t v, int32_t h) {
  int32_t pitch = 0;
  const auto* base = reinterpret_cast<const uint8_t*>(c.GetPixels(&pitch));
  const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
  c.Unlock();
  return value;
}

std::vector<uint8_t> BtmMapSize(uint16_t map) {
  return PacketWriter(0x15).U16(map).U8(MapViewFixture::kMapWidth).U8(MapViewFixture::kMapHeight).U8(0).U8(0).U24(0);
}

std::vector<uint8_t> BtmText(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A table manager that holds the tables given, answering requests for them
// at once with status 0 and for any other with nothing (it waits for the
// server's directory).
class BtmTables {
 public:
  BtmTables(MapViewFixture& f, const std::vector<std::pair<std::string, std::vector<qvfmt::MetaRowContents>>>& tables)
      : manager(new MetaTableManager) {
    manager->SetImmediateAnswers(false);
    manager->RegisterInput(nullptr, nullptr);
    for (const auto& [name, rows] : tables) {
      std::vector<uint8_t> packet = qvfmt::BuildMetaTablePacket(name, qvfmt::BuildMetaTableBody(rows));
      Event e;
      e.kind = kLinkData;
      e.buffer = packet.data();
      e.length = static_cast<int32_t>(packet.size());
      f.Harness().Dispatcher()->Dispatch(e);
    }
  }
  ~BtmTables() {
    manager->UnregisterInput();
    BlackHole::DestroyPaneNow(manager);
  }
  MetaTableManager* manager;
};

std::vector<qvfmt::MetaRowContents> BtmRows(const std::vector<std::string>& keys) {
  std::vector<qvfmt::MetaRowContents> rows;
  for (const std::string& k : keys) rows.push_back({k, {}});
  return rows;
}

}  // namespace

TEST(MapBtmLayerRows, ThreeNumbersOrTheRowIsSkipped) {
  struct Case {
    const char* text;
    bool ok;
    int32_t picture, x, y;
  };
  const Case cases[] = {
      {"12 100 40", true, 12, 100, 40},
      {"  -3\t+7 -9 trailing", true, -3, 7, -9},
      {"99999999999 0 0", true, 2147483647, 0, 0},
      {"12 100", false, 0, 0, 0},
      {"12 x 40", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {nullptr, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    int32_t p = 0, x = 0, y = 0;
    ASSERT_EQ(ReadMapBtmRow(c.text, &p, &x, &y), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(p, c.picture);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST(MapBtmLayerBuild, RowsBecomeRectanglesAndEachPictureLoadsOnce) {
  MapViewFixture f(BtmOptions());
  BtmTables tables(f, {});
  MapBtmLayer layer;
  const std::vector<uint8_t> body =
      qvfmt::BuildMetaTableBody(BtmRows({"5", "12 100 40", "12 300 40", "7 0 0", "7 1", "12 -20 -30", "7 9 9"}));
  auto table = ParseMetaTableBody(body.data(), body.size());
  ASSERT_TRUE(layer.BuildFromTable(table.get()));
  EXPECT_TRUE(layer.IsLoaded());
  EXPECT_EQ(layer.AnnouncedCount(), 5);
  // Rows 1 to 5: the short row places nothing, the row past the count is
  // not read.
  const std::vector<MapBtmRecord> records = layer.OutsideRecords();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].rect, (Rect{40, 100, 72, 164}));
  EXPECT_EQ(records[1].rect, (Rect{40, 300, 72, 364}));
  EXPECT_EQ(records[2].rect, (Rect{0, 0, 8, 16}));
  EXPECT_EQ(records[3].rect, (Rect{-30, -20, 2, 44}));
  EXPECT_EQ(layer.Pictures().Capacity(), 2);
  EXPECT_EQ(layer.Pictures().Count(), 2);
  EXPECT_EQ(records[0].picture, records[1].picture);
  EXPECT_EQ(layer.Pictures().Number(records[2].picture), 7);
}

TEST(MapBtmLayerBuild, TablesThatBuildNothing) {
  MapViewFixture f(BtmOptions());
  MapBtmLayer layer;
  {
    // Without a table manager nothing is built.
    const std::vector<uint8_t> body = qvfmt::BuildMetaTableBody(BtmRows({"1", "12 0 0"}));
    auto table = ParseMetaTableBody(body.data(), body.size());
    EXPECT_FALSE(layer.BuildFromTable(table.get()));
  }
  BtmTables tables(f, {});
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    bool built;
    size_t records;
  };
  const Case cases[] = {
      {"one row only", {"3"}, false, 0},
      {"a negative count", {"-4", "12 0 0"}, true, 0},
      {"a huge count stops at the last row", {"2147483647", "12 0 0", "7 1 1"}, true, 2},
      {"a count that is no number", {"many", "12 0 0"}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> body = qvfmt::BuildMetaTableBody(BtmRows(c.keys));
    auto table = ParseMetaTableBody(body.data(), body.size());
    EXPECT_EQ(layer.BuildFromTable(table.get()), c.built);
    EXPECT_EQ(layer.IsLoaded(), c.built);
    EXPECT_EQ(layer.OutsideRecords().size(), c.records);
  }
  EXPECT_FALSE(layer.BuildFromTable(nullptr));
}

TEST(MapBtmLayerWindow, TheWindowAndTheRecordsThatMeetIt) {
  MapViewFixture f([] {
    MapViewFixture::Options o;
    o.seoEntries.push_back({"btm00001.pcx", BtmPicture(64, 32)});
    return o;
  }());
  MapBtmLayer layer;
  layer.SetMapSize(40, 50);
  const Rect window = layer.GetViewRect(Cell{10, 20});
  EXPECT_EQ(window, (Rect{770, 756, 1134, 1484}));
  EXPECT_EQ(window.Width(), MapBtmLayer::kWindowWidth);
  EXPECT_EQ(window.Height(), MapBtmLayer::kWindowHeight);

  // Records touching each edge from outside count; one a pixel beyond
  // does not.
  std::string text = "6 ";
  text += "1 692 800 ";   // right edge (692 + 64) on the window's left
  text += "1 1484 800 ";  // left edge on the window's right
  text += "1 900 738 ";   // bottom edge (738 + 32) on the window's top
  text += "1 900 1134 ";  // top edge on the window's bottom
  text += "1 691 800 ";   // one pixel left of the window
  text += "1 1000 900";   // inside
  const std::vector<uint8_t> bytes = BtmText(text);
  ASSERT_TRUE(layer.BuildFromText(bytes.data(), bytes.size()));
  Canvas canvas;
  ASSERT_EQ(canvas.Create(MapBtmLayer::kWindowWidth, MapBtmLayer::kWindowHeight), 0);
  const Rect whole{0, 0, MapBtmLayer::kWindowHeight, MapBtmLayer::kWindowWidth};
  layer.Draw(&canvas, whole, Cell{10, 20});
  std::vector<int32_t> visibleLefts;
  for (const MapBtmRecord& r : layer.VisibleRecords()) visibleLefts.push_back(r.rect.left);
  EXPECT_EQ(visibleLefts, (std::vector<int32_t>{692, 1484, 900, 900, 1000}));
  ASSERT_EQ(layer.OutsideRecords().size(), 1u);
  EXPECT_EQ(layer.OutsideRecords()[0].rect.left, 691);
  EXPECT_EQ(layer.VisibleUpdates(), 1);

  // The same cell again reuses the list; another cell recomputes it, and a
  // record leaving the window goes to the end of the outside list.
  layer.Draw(&canvas, whole, Cell{10, 20});
  EXPECT_EQ(layer.VisibleUpdates(), 1);
  layer.Draw(&canvas, whole, Cell{11, 20});  // the window moves 28 right, 14 down
  EXPECT_EQ(layer.VisibleUpdates(), 2);
  std::vector<int32_t> outsideLefts;
  for (const MapBtmRecord& r : layer.OutsideRecords()) outsideLefts.push_back(r.rect.left);
  EXPECT_EQ(outsideLefts, (std::vector<int32_t>{691, 692, 900}));
}

TEST(MapBtmLayerDraw, ClippedPicturesAndMissingOnes) {
  MapViewFixture f(BtmOptions());
  MapBtmLayer layer;
  layer.SetMapSize(40, 40);
  const Rect window = layer.GetViewRect(Cell{20, 20});
  char text[128];
  // Picture 12 reaching 10 pixels left of the window, 5 below its top; a
  // missing picture 3 in the middle of the window.
  std::snprintf(text, sizeof text, "2 12 %d %d 3 %d %d", window.left - 10, window.top + 5, window.left + 300,
                window.top + 100);
  const std::vector<uint8_t> bytes = BtmText(text);
  ASSERT_TRUE(layer.BuildFromText(bytes.data(), bytes.size()));
  const std::vector<MapBtmRecord> records = layer.OutsideRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].picture, -1);
  EXPECT_EQ(layer.Pictures().Count(), 1);

  Canvas canvas;
  ASSERT_EQ(canvas.Create(MapBtmLayer::kWindowWidth, MapBtmLayer::kWindowHeight), 0);
  layer.Draw(&canvas, Rect{0, 0, MapBtmLayer::kWindowHeight, MapBtmLayer::kWindowWidth}, Cell{20, 20});
  EXPECT_EQ(layer.VisibleRecords().size(), 2u);
  EXPECT_EQ(BtmPixel(canvas, 5, 0), BtmColumnPixel(64, 10)) << "the picture's column 10 at the window's edge";
  EXPECT_EQ(BtmPixel(canvas, 36, 53), BtmColumnPixel(64, 63));
  EXPECT_EQ(BtmPixel(canvas, 37, 0), 0) << "below the picture";
  EXPECT_EQ(BtmPixel(canvas, 5, 54), 0) << "right of the picture";
  EXPECT_EQ(BtmPixel(canvas, 100, 300), 0) << "the missing picture paints nothing";

  // A destination rectangle of part of the canvas paints only there, each
  // picture at its own place.
  Canvas part;
  ASSERT_EQ(part.Create(MapBtmLayer::kWindowWidth, MapBtmLayer::kWindowHeight), 0);
  layer.DrawVisible(&part, Rect{10, 20, 20, 30}, Point{window.top, window.left});
  EXPECT_EQ(BtmPixel(part, 10, 20), BtmColumnPixel(64, 30));
  EXPECT_EQ(BtmPixel(part, 9, 20), 0);
  EXPECT_EQ(BtmPixel(part, 10, 19), 0);
}

TEST(MapBtmLayerLooseFile, TheMapsFolderFileBuildsLikeTheTable) {
  MapViewFixture f(BtmOptions());
  const std::string folder = f.Harness().Folder() + "/maps";
  std::filesystem::create_directories(folder);
  struct Case {
    const char* content;
    bool built;
    size_t records;
  };
  const Case cases[] = {
      {"3\n12 100 40\n7 0 0\n12 5 5\n", true, 3},
      {"3 12 100 40 7 0", true, 1},  // the text ends inside the second record
      {"0 12 100 40", false, 0},
      {"-2 12 100 40", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    std::ofstream(folder + "/DAZ5.MBL") << c.content;
    MapBtmLayer layer;
    EXPECT_EQ(layer.LoadFile(5), c.built);
    EXPECT_EQ(layer.OutsideRecords().size(), c.records);
  }
  MapBtmLayer layer;
  EXPECT_FALSE(layer.LoadFile(6)) << "no file";
}

TEST(MapBtmLayerAnswer, StatusZeroBuildsAndRepaintsStatusOneBuildsNothing) {
  {
    MapViewFixture f(BtmOptions());
    BtmTables tables(f, {{"daz1.mbl", BtmRows({"2", "12 100 40", "7 0 0"})}});
    ASSERT_TRUE(f.Feed(BtmMapSize(1)));
    MapBtmLayer& layer = f.View()->GetBottomLayer();
    EXPECT_EQ(layer.MapWidth(), MapViewFixture::kMapWidth);
    EXPECT_FALSE(layer.IsLoaded());
    EXPECT_FALSE(f.View()->IsFullRedrawPending());
    f.Run(2);
    EXPECT_TRUE(layer.IsLoaded());
    EXPECT_EQ(layer.OutsideRecords().size() + layer.VisibleRecords().size(), 2u);
    EXPECT_TRUE(f.View()->IsFullRedrawPending()) << "timer 7 of the map view";
    EXPECT_FALSE(layer.OnTimer(5013, 0, 0));
  }
  {
    MapViewFixture f(BtmOptions());
    auto* manager = new MetaTableManager;  // this edition answers status 1
    ASSERT_TRUE(f.Feed(BtmMapSize(1)));
    f.Run(2);
    EXPECT_FALSE(f.View()->GetBottomLayer().IsLoaded());
    EXPECT_FALSE(f.View()->IsFullRedrawPending());
    BlackHole::DestroyPaneNow(manager);
  }
}

TEST(MapBtmLayerAnswer, AnAnswerForThePreviousMapIsIgnored) {
  MapViewFixture f(BtmOptions());
  BtmTables tables(f, {{"daz1.mbl", BtmRows({"1", "12 100 40"})}, {"daz2.mbl", BtmRows({"1", "7 3 3"})}});
  ASSERT_TRUE(f.Feed(BtmMapSize(1)));
  // The next map is announced before the answer for map 1 arrives.
  ASSERT_TRUE(f.Feed(BtmMapSize(2)));
  MapBtmLayer& layer = f.View()->GetBottomLayer();
  f.Run(2);
  ASSERT_TRUE(layer.IsLoaded());
  std::vector<MapBtmRecord> records = layer.OutsideRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].rect, (Rect{3, 3, 11, 19})) << "map 2's picture 7";
  EXPECT_EQ(layer.Pictures().Count(), 1);

  // A late answer naming map 1's table changes nothing.
  layer.OnTimer(MapBtmLayer::kTableAnswerTimer, MetaTableManager::kTableReady, 0);
  records = layer.OutsideRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].rect, (Rect{3, 3, 11, 19}));
  // The answer for map 2 again builds from empty, not on top.
  layer.OnTimer(MapBtmLayer::kTableAnswerTimer, MetaTableManager::kTableReady, 1);
  EXPECT_EQ(layer.OutsideRecords().size() + layer.VisibleRecords().size(), 1u);
  EXPECT_EQ(layer.Pictures().Count(), 1);
}

TEST(MapBtmLayerAnswer, TheMapViewsPaintDrawsTheLayerIntoItsGround) {
  MapViewFixture f(BtmOptions());
  // The window of cell (20, 20) on a 40-high map starts at {910, 756}.
  BtmTables tables(f, {{"daz1.mbl", BtmRows({"1", "12 856 960"})}});
  ASSERT_TRUE(f.Feed(BtmMapSize(1)));
  f.Run(2);
  ASSERT_TRUE(f.View()->GetBottomLayer().IsLoaded());
  auto* player = new HumanPane(0x10000001, 20, 20, 1, nullptr);
  f.View()->SetPlayer(player);
  f.View()->GetObjectList()->Add(player);
  ASSERT_TRUE(f.Feed(PacketWriter(0x04).U16(20).U16(20)));
  f.View()->Draw();
  Canvas& ground = *f.View()->GetGroundSurface();
  const GroundLayer& layer = f.View()->GetGroundLayer();
  const Point first = layer.SurfacePoint(Point{50, 100}), last = layer.SurfacePoint(Point{81, 163});
  EXPECT_EQ(BtmPixel(ground, first.v, first.h), BtmColumnPixel(64, 0));
  EXPECT_EQ(BtmPixel(ground, last.v, last.h), BtmColumnPixel(64, 63));
  EXPECT_EQ(f.View()->GetBottomLayer().VisibleRecords().size(), 1u);
}

namespace {

// The map area of the view's frame with the player at (x, 20); step: the
// view came there by a one-cell move from (x - 1, 20), so the ground was
// shifted rather than drawn afresh.
std::vector<uint16_t> BtmFrameAt(int32_t x, bool step) {
  MapViewFixture f(BtmOptions());
  BtmTables tables(f, {{"daz1.mbl", BtmRows({"1", "12 856 960"})}});
  EXPECT_TRUE(f.Feed(BtmMapSize(1)));
  f.Run(2);
  EXPECT_TRUE(f.View()->GetBottomLayer().IsLoaded());
  const int32_t first = step ? x - 1 : x;
  auto* player = new HumanPane(0x10000001, static_cast<uint32_t>(first), 20, 1, nullptr);
  f.View()->SetPlayer(player);
  f.View()->GetObjectList()->Add(player);
  EXPECT_TRUE(f.Feed(PacketWriter(0x04).U16(static_cast<uint16_t>(first)).U16(20)));
  // The first paint redraws the whole view and the second the ground the
  // entry vetoed shifting; from then on the ground may shift.
  f.View()->Draw();
  f.View()->Draw();
  if (step) {
    player->SetCell(static_cast<uint32_t>(x), 20);
    f.View()->CenterOnCell(x, 20);
    f.View()->GetGroundLayer().ResetCellDraws();
    f.View()->Draw();
    EXPECT_LE(f.View()->GetGroundLayer().CellDraws(), 46) << "a shift, not a redraw";
  }
  std::vector<uint16_t> out;
  const Rect& area = MapPane::kMapClip;
  for (int32_t v = area.top; v < area.bottom; ++v)
    for (int32_t h = area.left; h < area.right; ++h) out.push_back(BtmPixel(*f.View(), v, h));
  return out;
}

}  // namespace

TEST(MapBtmLayerAnswer, AfterAOneCellMoveThePictureLiesOnTheShiftedGroundAsOnAFreshOne) {
  const std::vector<uint16_t> shifted = BtmFrameAt(21, true);
  EXPECT_NE(std::count(shifted.begin(), shifted.end(), BtmColumnPixel(64, 0)), 0) << "the picture is in the frame";
  EXPECT_TRUE(shifted == BtmFrameAt(21, false));
}
