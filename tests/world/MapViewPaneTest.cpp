// The cell classes of the map view and the overview map drawn from them:
// the class table, the colours and places of the diamonds, the borders of
// the walls, the zoom limits, the close keys, and at night the cells no
// light reaches.
#include "world/MapViewPane.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "support/formats/MapFileWriter.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "support/ScopedArchive.h"
#include "world/HumanPane.h"
#include "world/MapPane.h"
#include "world/MonsterPane2.h"
#include "world/ObjectList.h"
#include "world/OverviewLights.h"
#include "world/WeatherPane.h"

namespace {

// The player's object id, kept apart from the small ids of the objects the tests add.
constexpr uint32_t kOverviewPlayerId = 0x10000001;
// Static tiles: 5 closes every side, 6 and 7 two sides each, 10000 would
// close all four but stands for no tile in the wall layers.
constexpr uint16_t kOverviewWall = 5, kOverviewHalfA = 6, kOverviewHalfB = 7, kOverviewNoTile = 10000;

// 0x03 and 0x0C together make 0x0F, so tiles 6 and 7 close a cell only when both are in it.
std::vector<uint8_t> OverviewSideFlags() {
  return qvfmt::StaticTileFlagBytes(
      {{kOverviewWall, 0x0F}, {kOverviewHalfA, 0x03}, {kOverviewHalfB, 0x0C}, {kOverviewNoTile, 0x0F}});
}

// Row 1 holds the classification cases from x = 2 to 8, one layer combination each. The rest of
// the map is floor 1 apart from the walls below.
MapViewFixture::Options OverviewMapOptions() {
  MapViewFixture::Options o;
  qvfmt::MapFileWriter map(MapViewFixture::kMapWidth, MapViewFixture::kMapHeight);
  map.FillFloor(1);
  map.SetStatic1(2, 1, kOverviewWall);
  map.SetStatic1(3, 1, kOverviewNoTile);
  map.At(3, 1).static2 = kOverviewWall;
  map.SetStatic1(4, 1, kOverviewHalfA);
  map.At(4, 1).static2 = kOverviewHalfB;
  map.SetStatic1(5, 1, kOverviewHalfA);
  map.SetStatic1(6, 1, kOverviewWall);
  map.At(6, 1).static2 = kOverviewNoTile;
  map.SetStatic1(7, 1, kOverviewNoTile);
  map.At(8, 1).static2 = kOverviewNoTile;
  // A wall with open ground on its left and above; a block of walls.
  map.SetStatic1(25, 20, kOverviewWall);
  for (uint16_t y = 18; y <= 20; ++y)
    for (uint16_t x = 29; x <= 30; ++x) map.SetStatic1(x, y, kOverviewWall);
  o.advEntries.push_back({qvfmt::MapEntryName(MapViewFixture::kMapNumber), map.Bytes()});
  return o;
}

// 0 outside the canvas.
uint16_t OverviewPixel(Canvas& c, int32_t v, int32_t h) {
  // Reads past the edge return 0, so the border checks may step outside the pane.
  if (v < 0 || h < 0 || v >= c.Height() || h >= c.Width()) return 0;
  int32_t pitch = 0;
  const auto* base = reinterpret_cast<const uint8_t*>(c.GetPixels(&pitch));
  const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
  c.Unlock();
  return value;
}

// The pixel value a palette index becomes, taken from a fresh canvas's foreground colour.
uint16_t OverviewColour(uint8_t index) {
  Canvas c;
  c.SetForeColorIndex(index);
  return c.GetForeColor();
}

// The lights the night would list: given here, with the calls counted.
class OverviewTestLights : public OverviewLightSource {
 public:
  // Publishing makes this object the overview's light source.
  OverviewTestLights() { Publish(this); }
  // Counts each time the overview asks for a listing; the lights themselves are the vector the
  // test fills.
  int32_t ListLightsForOverview() override {
    ++listings;
    return 0;
  }
  bool IsOverviewListed() const override { return listed; }
  const std::vector<OverviewLight>& OverviewLightList() const override { return lights; }

  bool listed = true;
  int listings = 0;
  std::vector<OverviewLight> lights;
};

// The map view on map 1 with the player at (20, 20), the map entered.
class OverviewFixture : public testing::Test {
 protected:
  // ia_ is declared before f, so SOTP.DAT is already in the archive when the map view fixture is
  // built.
  OverviewFixture() : ia_(GetIaArchive(), {{"SOTP.DAT", OverviewSideFlags()}}), f(OverviewMapOptions()) {
    view = f.View();
  }
  ~OverviewFixture() override {
    // An overview a test leaves open is destroyed here.
    if (MapViewPane* overview = MapViewPane::Current()) BlackHole::DestroyPaneNow(overview);
  }

  // Feeds the map packet with the given flags, then the position packet at (20, 20), after which
  // the view has left the entering state.
  void Enter(uint8_t mapFlags = 0) {
    ASSERT_TRUE(f.Feed(PacketWriter(0x15)
                           .U16(MapViewFixture::kMapNumber)
                           .U8(MapViewFixture::kMapWidth)
                           .U8(MapViewFixture::kMapHeight)
                           .U8(mapFlags)
                           .U8(0)
                           .U24(0)));
    // The player is made once but added on every entry, because an entry empties the object list:
    // the night test's monster is gone after re-entering.
    if (!player) {
      player = new HumanPane(kOverviewPlayerId, 20, 20, 1, nullptr);
      view->SetPlayer(player);
    }
    view->GetObjectList()->Add(player);
    ASSERT_TRUE(f.Feed(PacketWriter(0x04).U16(20).U16(20)));
    ASSERT_FALSE(view->IsEnteringMap());
  }
  // Null when the added object is not a MonsterPane2.
  MonsterPane2* AddMonster(uint32_t id, int32_t x, int32_t y, uint8_t monsterClass) {
    view->AddObject(id, x, y, 0x4000, 1, monsterClass);
    return dynamic_cast<MonsterPane2*>(view->FindObject(id));
  }
  HumanPane* AddHuman(uint32_t id, int32_t x, int32_t y, uint32_t word1) {
    // The second look word is the one the cases call L3; 0x00010000 sets it.
    uint32_t look[HumanPane::kLookWords] = {0x00010000, word1};
    auto* human = new HumanPane(id, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, look);
    EXPECT_TRUE(view->GetObjectList()->Add(human));
    return human;
  }
  MapViewPane* Open(uint8_t flags, uint8_t scale, const Rect& frame = Rect{0, 0, 61, 121}) {
    return new MapViewPane(f.Harness().Root(), flags, scale, frame);
  }
  void Paint(MapViewPane* overview) {
    overview->BeginDraw();
    overview->Draw();
    overview->EndDraw();
  }
  // Sends the key through the dispatcher, as a real key press would arrive, rather than straight
  // to the pane.
  bool SendKey(uint8_t code) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = code;
    return f.Harness().Dispatcher()->Dispatch(e);
  }

  qvtest::ScopedArchive ia_;
  MapViewFixture f;
  MapPane* view = nullptr;
  HumanPane* player = nullptr;
};

}  // namespace

TEST_F(OverviewFixture, ClassifyCellTable) {
  Enter();
  AddMonster(100, 10, 5, 0);
  AddMonster(101, 11, 5, 1);
  AddMonster(102, 12, 5, 2);
  AddMonster(103, 13, 5, 3);
  AddMonster(104, 14, 5, 9);
  MonsterPane2* dying = AddMonster(105, 2, 1, 1);  // on a wall
  ASSERT_NE(dying, nullptr);
  dying->Die();
  AddHuman(200, 10, 6, 0x00010000);  // L3 = 1
  AddHuman(201, 11, 6, 0);           // L3 = 0, composite: passed over
  AddHuman(202, 12, 6, 0)->SetCreatureShape(0x4001);
  // Objects that give no class are passed over.
  AddHuman(203, 13, 6, 0);
  AddMonster(106, 13, 6, 3);
  struct Case {
    const char* name;
    int16_t x, y;
    int32_t cls;
  };
  // As expected here: 0 is open ground, 1 a cell whose tiles' side flags together close all four
  // sides, 2 a monster of class 0 or of an unlisted class, 5 to 7 monster classes 1 to 3, 3 a
  // human with L3 or a creature shape, and 4 outside the map. 10000 counts as no tile in either
  // layer, and objects that give no class are passed over for the next one.
  const Case cases[] = {
      {"floor", 1, 1, 0},
      {"a wall closing every side", 2, 1, 1},
      {"10000 in layer 1 is no tile; layer 2's wall", 3, 1, 1},
      {"two tiles' sides together", 4, 1, 1},
      {"two sides only", 5, 1, 0},
      {"10000 in layer 2 is no tile", 6, 1, 1},
      {"10000 alone in layer 1", 7, 1, 0},
      {"10000 alone in layer 2", 8, 1, 0},
      {"left of the map", -1, 0, 4},
      {"below the map", 0, 40, 4},
      {"a monster", 10, 5, 2},
      {"monster class 1", 11, 5, 5},
      {"monster class 2", 12, 5, 6},
      {"monster class 3", 13, 5, 7},
      {"another monster class", 14, 5, 2},
      {"a dying monster is passed over", 2, 1, 1},
      {"a human with a look", 10, 6, 3},
      {"a human without L3", 11, 6, 0},
      {"a creature-shaped human", 12, 6, 3},
      {"a human without L3, then a monster", 13, 6, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(view->ClassifyCell(c.x, c.y), c.cls);
  }
  // While the map is being entered or a download is pending, every cell is 0.
  view->SetEnteringMap(true);
  EXPECT_EQ(view->ClassifyCell(2, 1), 0);
  EXPECT_EQ(view->ClassifyCell(10, 5), 0);
  view->SetEnteringMap(false);
  view->SetDownloadPending(true);
  EXPECT_EQ(view->ClassifyCell(2, 1), 0);
  view->SetDownloadPending(false);
}

TEST_F(OverviewFixture, DiamondsByClassAtScaleThree) {
  Enter();
  AddMonster(100, 21, 20, 0);  // one step right of the player
  AddMonster(101, 20, 22, 2);
  AddMonster(102, 22, 22, 3);
  AddHuman(200, 18, 20, 0x00010000);
  MapViewPane* overview = Open(MapViewPane::kShowWalls | MapViewPane::kShowMonsters, 3);
  Paint(overview);
  // Pane 121 x 61: the player's cell at (30, 60).
  EXPECT_EQ(overview->CellCentre(20, 20), (Point{30, 60}));
  EXPECT_EQ(overview->CellCentre(21, 20), (Point{33, 66}));
  EXPECT_EQ(OverviewPixel(*overview, 33, 66), OverviewColour(MapViewPane::kMonsterColour));
  const Point class2 = overview->CellCentre(20, 22);
  EXPECT_EQ(OverviewPixel(*overview, class2.v, class2.h), OverviewColour(MapViewPane::kMonsterClass2Colour));
  const Point class3 = overview->CellCentre(22, 22);
  EXPECT_EQ(OverviewPixel(*overview, class3.v, class3.h), OverviewColour(MapViewPane::kMonsterClass3Colour));
  // Humans other than the player only with their flag.
  const Point human = overview->CellCentre(18, 20);
  EXPECT_EQ(OverviewPixel(*overview, human.v, human.h), 0);
  // A monster's diamond has half-height 2: its top is 2 rows above centre.
  EXPECT_NE(OverviewPixel(*overview, 31, 66), 0);
  EXPECT_EQ(OverviewPixel(*overview, 30, 66), 0);
  // The wall at (25, 20): a checkered diamond of colour 22.
  const Point wall = overview->CellCentre(25, 20);
  const uint16_t w0 = OverviewPixel(*overview, wall.v, wall.h), w1 = OverviewPixel(*overview, wall.v, wall.h + 1);
  EXPECT_TRUE(w0 == OverviewColour(MapViewPane::kWallColour) || w1 == OverviewColour(MapViewPane::kWallColour));
  EXPECT_TRUE(w0 == 0 || w1 == 0) << "mode 1 leaves every other pixel";

  BlackHole::DestroyPaneNow(overview);
  // Reopened with only the humans flag: the human shows, but monsters and walls do not.
  overview = Open(MapViewPane::kShowHumans, 3);
  Paint(overview);
  EXPECT_EQ(OverviewPixel(*overview, human.v, human.h), OverviewColour(MapViewPane::kHumanColour));
  EXPECT_EQ(OverviewPixel(*overview, 33, 66), 0) << "monsters need their flag";
  EXPECT_EQ(OverviewPixel(*overview, wall.v, wall.h), 0) << "walls need their flag";
}

TEST_F(OverviewFixture, ThePlayersOwnCellWithoutTheHumansFlag) {
  Enter();
  uint32_t look[HumanPane::kLookWords] = {0x00010000, 0x00010000};
  player->SetAppearance(look);
  MapViewPane* overview = Open(0, 3);
  Paint(overview);
  // The player's cell is class 3 and drawn in the human colour, although the pane's flags are 0.
  EXPECT_EQ(view->ClassifyCell(20, 20), 3);
  EXPECT_EQ(OverviewPixel(*overview, 30, 60), OverviewColour(MapViewPane::kHumanColour));
}

TEST_F(OverviewFixture, WallBordersAtScaleThree) {
  Enter();
  MapViewPane* overview = Open(MapViewPane::kShowWalls, 3, Rect{0, 0, 101, 201});
  Paint(overview);
  const uint16_t border = OverviewColour(MapViewPane::kBorderColour);
  // The upper-left edge of a cell centred at (Y, X): 7 pixels from
  // (Y - 3, X) to the left, one row lower after every odd pixel. The two
  // end pixels are corners that neighbouring edges share, so an absent edge
  // is checked on its five inner pixels.
  auto edge = [&](int32_t x, int32_t y, int32_t sign, int32_t from, int32_t to) {
    const Point c = overview->CellCentre(x, y);
    int n = 0;
    for (int32_t i = from; i <= to; ++i) n += OverviewPixel(*overview, c.v - 3 + i / 2, c.h + sign * i) == border;
    return n;
  };
  auto upperLeft = [&](int32_t x, int32_t y) { return edge(x, y, -1, 0, 6); };
  auto upperRight = [&](int32_t x, int32_t y) { return edge(x, y, 1, 0, 6); };
  auto innerLeft = [&](int32_t x, int32_t y) { return edge(x, y, -1, 1, 5); };
  auto innerRight = [&](int32_t x, int32_t y) { return edge(x, y, 1, 1, 5); };
  // The lone wall at (25, 20) has open ground on its left and above, so both upper edges are drawn
  // in full. The open cell (26, 20) draws its left edge against the wall.
  EXPECT_EQ(upperLeft(25, 20), 7) << "a wall with open ground on its left";
  EXPECT_EQ(upperRight(25, 20), 7) << "and above";
  EXPECT_EQ(upperLeft(26, 20), 7) << "open ground with a wall on its left";
  // Inside the block no edge shows. At (29, 19) the open cell (28, 19) on the left gives an edge,
  // and its five inner pixels are counted.
  EXPECT_EQ(innerLeft(30, 19), 0) << "a wall beside a wall";
  EXPECT_EQ(innerRight(30, 19), 0) << "a wall below a wall";
  EXPECT_EQ(innerLeft(24, 20), 0) << "open ground beside open ground";
  EXPECT_EQ(innerLeft(29, 19), 7 - 2) << "a wall whose left neighbour is open";
}

TEST_F(OverviewFixture, ZoomKeysAndTheirLimits) {
  Enter();
  struct Case {
    const char* name;
    uint8_t flags, scale, key;
    bool taken;
    uint8_t after;
  };
  // Page Up and Page Down change the scale by one, and only with kZoomKeys. Page Down stops at 1
  // and Page Up at 255, scale 0 is taken as 1, and a refused key returns false.
  const Case cases[] = {
      {"Page Up raises the scale", MapViewPane::kZoomKeys, 3, MapViewPane::kPageUpKey, true, 4},
      {"Page Up without the zoom flag", 0, 3, MapViewPane::kPageUpKey, false, 3},
      {"Page Down lowers it", MapViewPane::kZoomKeys, 3, MapViewPane::kPageDownKey, true, 2},
      {"Page Down at 1 is refused", MapViewPane::kZoomKeys, 1, MapViewPane::kPageDownKey, false, 1},
      {"Page Down without the zoom flag", 0, 3, MapViewPane::kPageDownKey, false, 3},
      {"Page Up at the largest scale would wrap", MapViewPane::kZoomKeys, 255, MapViewPane::kPageUpKey, false, 255},
      {"scale 0 counts as 1", MapViewPane::kZoomKeys, 0, MapViewPane::kPageDownKey, false, 1},
      {"another key", MapViewPane::kZoomKeys, 3, 'a', false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapViewPane* overview = Open(c.flags, c.scale);
    Event e;
    e.kind = kKeyDown;
    e.keyCode = c.key;
    EXPECT_EQ(overview->OnKeyEvent(e), c.taken);
    EXPECT_EQ(overview->GetScale(), c.after);
    // Painting at the largest scale stays in the pane.
    Paint(overview);
    BlackHole::DestroyPaneNow(overview);
  }
  MapViewPane* overview = Open(MapViewPane::kZoomKeys, 3);
  Event text;
  text.kind = kText;
  text.keyCode = MapViewPane::kPageUpKey;
  EXPECT_FALSE(overview->OnKeyEvent(text)) << "only key-down events";
  BlackHole::DestroyPaneNow(overview);
}

TEST_F(OverviewFixture, TabAndEscapeCloseItThroughTheDispatcher) {
  Enter();
  for (uint8_t key : {MapViewPane::kTabKey, MapViewPane::kEscapeKey}) {
    SCOPED_TRACE(static_cast<int>(key));
    MapViewPane* overview = Open(MapViewPane::kZoomKeys, 3);
    ASSERT_EQ(MapViewPane::GetInstance(), overview);
    // Tab or Escape through the dispatcher clears Current at once, but the instance itself is gone
    // only after the next frame.
    EXPECT_TRUE(SendKey(key));
    EXPECT_EQ(MapViewPane::Current(), nullptr);
    f.Run(1);
    EXPECT_EQ(MapViewPane::GetInstance(), nullptr);
  }
  MapViewPane* overview = Open(MapViewPane::kZoomKeys, 3);
  // Page Up also reaches the open overview through the dispatcher.
  EXPECT_TRUE(SendKey(MapViewPane::kPageUpKey));
  EXPECT_EQ(overview->GetScale(), 4);
}

TEST_F(OverviewFixture, AMapWhoseFlagsForbidTheOverviewClosesIt) {
  Enter();
  Open(0, 3);
  // Re-entering with map flag 0x40 closes the open overview the same way, and it is gone after one
  // frame.
  Enter(0x40);
  EXPECT_EQ(MapViewPane::Current(), nullptr);
  f.Run(1);
  EXPECT_EQ(MapViewPane::GetInstance(), nullptr);
}

TEST_F(OverviewFixture, AtNightOnlyLitCellsShow) {
  auto* weather = new WeatherPane;
  f.Harness().Add(weather, WeatherPane::kMapArea);
  OverviewTestLights lights;
  lights.lights.push_back({20, 20, 2});  // radius 8
  Enter(3);                              // night
  ASSERT_TRUE(view->IsNightView());
  AddMonster(100, 28, 20, 0);  // 8 steps away
  AddMonster(101, 24, 25, 0);  // 9 steps
  MapViewPane* overview = Open(MapViewPane::kShowMonsters | MapViewPane::kShowWalls, 3, Rect{0, 0, 121, 241});
  Paint(overview);
  EXPECT_EQ(lights.listings, 1);
  // 2 is a lit monster, 1 a lit wall, 0 lit ground and 4 a cell no light reaches. (24, 25) is 4 +
  // 5 = 9 steps from the light although each axis alone is within 8. (12, 20) is 8 steps away and
  // lit, while (11, 20) at 9 steps is not.
  EXPECT_EQ(overview->CellAttribute(28, 20), 2);
  EXPECT_EQ(overview->CellAttribute(24, 25), 4);
  EXPECT_EQ(overview->CellAttribute(25, 20), 1) << "a lit wall";
  EXPECT_EQ(overview->CellAttribute(12, 20), 0);
  EXPECT_EQ(overview->CellAttribute(11, 20), 4);
  const Point far = overview->CellCentre(24, 25);
  // An unlit cell draws nothing, even when it holds a monster.
  EXPECT_EQ(OverviewPixel(*overview, far.v, far.h), 0);
  const Point near = overview->CellCentre(28, 20);
  EXPECT_EQ(OverviewPixel(*overview, near.v, near.h), OverviewColour(MapViewPane::kMonsterColour));

  // A second light reaches the far monster; lights at the map's edge and
  // of absurd classes stay inside the map.
  lights.lights.push_back({24, 27, 0});
  lights.lights.push_back({0, 39, 1000000});
  lights.lights.push_back({-5, -5, -3});
  Paint(overview);
  // The class-0 light at (24, 27) is 2 steps from (24, 25) and lights it.
  EXPECT_EQ(overview->CellAttribute(24, 25), 2);
  EXPECT_EQ(overview->CellAttribute(39, 0), 0) << "the huge light reaches every cell";
  EXPECT_EQ(overview->CellAttribute(11, 20), 0);

  // A list that is not up to date hides nothing; by day nothing is hidden.
  lights.lights = {{20, 20, 0}};
  lights.listed = false;
  Paint(overview);
  // With the list marked out of date nothing is hidden, so the monster at (28, 20) shows as 2.
  EXPECT_EQ(overview->CellAttribute(28, 20), 2);
  lights.listed = true;
  Enter(0);
  Paint(overview);
  EXPECT_EQ(overview->CellAttribute(28, 20), 0) << "the monster left with the map entry";
  EXPECT_EQ(overview->CellAttribute(25, 20), 1);
  // Four paints in all, and three listings.
  EXPECT_EQ(lights.listings, 3);
  BlackHole::DestroyPaneNow(weather);
}

TEST_F(OverviewFixture, AMapAreaRedrawsTheOpenOverview) {
  Enter();
  MapViewPane* overview = Open(MapViewPane::kShowWalls, 3);
  f.Harness().RunFrame();
  ASSERT_FALSE(overview->HasDirtyArea());
  // A 0x06 map area packet after a clean frame leaves the overview with a dirty area.
  ASSERT_TRUE(f.Feed(PacketWriter(0x06).U8(20).U8(20).U8(1).U8(1).U16(1).U16(9).U16(0)));
  EXPECT_TRUE(overview->HasDirtyArea()) << "the new wall must show";
}

