// The sample map's start area drawn by the real map view on the headless
// screen: floor from the tile store, trees and walls, rings, the player and its pass
// through a wall, and the weather over it: snow, rain and a night with two
// lights in both light modes. Each frame is read back from the front buffer
// and written as a BMP into the test output folder for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Compressor.h"
#include "core/FastFile.h"
#include "core/General2.h"
#include "core/Random.h"
#include "display/GrafPort.h"
#include "display/ImageLib.h"
#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/Path.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/LightMapWriter.h"
#include "support/formats/MapFileWriter.h"
#include "support/formats/MapSampleData.h"
#include "support/MapViewFixture.h"
#include "support/ScopedArchive.h"
#include "support/TestFigure.h"
#include "support/TestOutput.h"
#include "world/MapObjectPainter.h"
#include "world/MapPane.h"
#include "world/MapTileImageLib.h"
#include "world/ObjectList.h"
#include "world/NightLightData.h"
#include "world/StaticObjectPane.h"
#include "world/WeatherPane.h"

namespace {

constexpr int32_t kRenderScreenWidth = 640;
constexpr int32_t kRenderScreenHeight = 480;

std::vector<qvfmt::ArchiveEntry> MapRenderIaEntries() {
  std::vector<qvfmt::ArchiveEntry> entries = map_sample::Entries("ia.dat");
  entries.push_back({"SOTP.DAT", adventure_sample::StaticTileFlags()});
  return entries;
}

bool MapRenderInClip(Point p) {
  const Rect& c = MapPane::kMapClip;
  return p.v >= c.top && p.v < c.bottom && p.h >= c.left && p.h < c.right;
}

MapViewFixture::Options MapRenderOptions() {
  MapViewFixture::Options options;
  options.lightMap = false;
  options.seoEntries = map_sample::Entries("seo.dat");
  options.advEntries = {{qvfmt::MapEntryName(adventure_sample::kStartMapNumber), adventure_sample::StartMap()}};
  options.harness.mainEntries = image_sample::WeatherPictures();
  options.harness.mainEntries.push_back({"Qorvin.pal", image_sample::DefaultPalette()});
  return options;
}

class MapViewRender : public testing::Test {
 protected:
  MapViewRender() {
    fixture.OpenMap();
    view = fixture.View();
    view->SetMapEntered(true);
  }

  // The player's stand-in: a figure of one named colour.
  TestFigure* AddPlayer(Cell at) {
    auto* player = new TestFigure(1, static_cast<uint32_t>(at.x), static_cast<uint32_t>(at.y), kObjectHuman);
    player->drawWidth = 20;
    player->drawHeight = 50;
    player->Create(player->drawWidth, player->drawHeight);
    player->SetForeColorIndex(40);
    const Rect all{0, 0, player->drawHeight, player->drawWidth};
    player->FillRect(&all);
    EXPECT_TRUE(view->GetObjectList()->Add(player));
    view->SetPlayer(player);
    view->CenterOnCell(at.x, at.y);
    return player;
  }

  // The static objects of the view and its margin, as the map's arrival
  // builds them.
  void AddStaticObjects() {
    const Rect v = view->GetGeometry().GetViewRect();
    for (int32_t y = std::max(0, v.top); y < std::min<int32_t>(adventure_sample::kStartMapHeight, v.bottom); ++y)
      for (int32_t x = std::max(0, v.left); x < std::min<int32_t>(adventure_sample::kStartMapWidth, v.right); ++x) {
        const uint16_t tiles[2] = {view->GetGrid().GetWallTile1(x, y), view->GetGrid().GetWallTile2(x, y)};
        for (int layer = 0; layer < 2; ++layer) {
          if (tiles[layer] == 0) continue;
          auto* pane = new StaticObjectPane(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                            static_cast<uint8_t>(layer == 0 ? 1 : 0), tiles[layer]);
          pane->InvalidateOnMap(nullptr);
          EXPECT_TRUE(view->GetObjectList()->Add(pane));
        }
      }
  }

  // Composes the screen and writes the front buffer as name.
  void Render(const std::string& name) {
    // The cursor at the picture's top-left corner tells the top row from the
    // bottom one in the file.
    ScreenPane::FollowMouse(0, 0);
    view->Invalidate(nullptr);
    fixture.Harness().RunFrame();
    const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
    ASSERT_EQ(front.size(), static_cast<size_t>(kRenderScreenWidth * kRenderScreenHeight));
    const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
    const std::vector<uint8_t> bmp = qvfmt::BuildBmp16(kRenderScreenWidth, kRenderScreenHeight, front, format);
    ASSERT_EQ(bmp.size(), 66u + size_t{kRenderScreenWidth} * 2 * kRenderScreenHeight);
    // The file holds the bottom row first.
    const size_t lastRow = size_t{kRenderScreenWidth} * (kRenderScreenHeight - 1);
    EXPECT_EQ(bmp[66] | bmp[67] << 8, front[lastRow + 0]);
    const size_t topRow = 66 + lastRow * 2;
    EXPECT_EQ(bmp[topRow] | bmp[topRow + 1] << 8, front[0]);
    EXPECT_NE(front[0], front[lastRow]) << "the cursor's corner against the black below the map";
    EXPECT_TRUE(qvtest::WriteTestOutput(name, bmp)) << qvtest::TestOutputFolder();
  }

  // The screen as the last frame left it.
  static std::vector<uint16_t> Screen() { return plat::HeadlessFrontBuffer(); }
  // How many pixels of the screen's map area differ between two frames.
  static int32_t MapAreaChanges(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    int32_t changed = 0;
    const Rect& area = WeatherPane::kMapArea;
    for (int32_t v = area.top; v < area.bottom; ++v)
      for (int32_t h = area.left; h < area.right; ++h) {
        const size_t i = static_cast<size_t>(v) * kRenderScreenWidth + static_cast<size_t>(h);
        if (a[i] != b[i]) ++changed;
      }
    return changed;
  }

  // A point of the view's canvas on the screen.
  uint16_t Shown(Point p) {
    return fixture.Harness().FrontPixel(p.v + MapPane::kHomeFrame.top, p.h + MapPane::kHomeFrame.left);
  }

  qvtest::ScopedArchive ia{GetIaArchive(), MapRenderIaEntries()};
  MapViewFixture fixture{MapRenderOptions()};
  Compressor compressor;
  StaticObjImageLib images;
  MapTileImageLib tiles;
  MapPane* view = nullptr;
};

TEST_F(MapViewRender, TheStartAreaWithWallsRingsAndThePlayer) {
  const Cell start{adventure_sample::kPlayerStart.x, adventure_sample::kPlayerStart.y};
  TestFigure* player = AddPlayer(start);
  AddStaticObjects();
  const Cell pointer{start.x + 1, start.y}, drop{start.x, start.y + 1};
  view->SetPointerCell(pointer);
  view->SetDropCell(drop);
  Render("map_start_area.bmp");

  const Point p = view->GetGeometry().CellToPanePoint(pointer);
  EXPECT_EQ(Shown(Point{p.v + 5, p.h + 6}), PaletteIndexToPixel(mapdraw::kPointerRingColour));
  const Point d = view->GetGeometry().CellToPanePoint(drop);
  EXPECT_EQ(Shown(Point{d.v + 21, d.h - 10}), PaletteIndexToPixel(mapdraw::kDropRingColour));
  Rect at;
  player->GetFrame(&at);
  EXPECT_EQ(Shown(Point{at.top + 10, at.left + 10}), PaletteIndexToPixel(40)) << "the player, nothing in front";
  // The floor of a field cell: the store's picture, not a hole.
  const Point field = view->GetGeometry().CellToPanePoint(Cell{start.x - 3, start.y - 3});
  EXPECT_NE(Shown(Point{field.v + 14, field.h}), 0);

  // A tree shows its own picture where nothing stands in front.
  ObjectPane* tree = view->GetObjectList()->FindStaticObject(8, 20, 0);
  ASSERT_NE(tree, nullptr);
  Rect treeFrame;
  tree->GetFrame(&treeFrame);
  int32_t compared = 0;
  for (int32_t v = 0; v < treeFrame.Height(); v += 3)
    for (int32_t h = 0; h < treeFrame.Width(); h += 3) {
      const uint16_t own = PaneHarness::PanePixel(tree, v, h);
      const Point at{treeFrame.top + v, treeFrame.left + h};
      if (own == 0 || !MapRenderInClip(at)) continue;
      EXPECT_EQ(Shown(at), own) << v << "," << h;
      ++compared;
    }
  EXPECT_GT(compared, 20);
}

TEST_F(MapViewRender, ThePlayerShowsHalfThroughTheWallInFrontOfIt) {
  // Inside the house, one cell behind its south wall.
  const Cell behind{adventure_sample::kHouseTopLeft.x + 2, adventure_sample::kHouseBottomRight.y - 1};
  TestFigure* player = AddPlayer(behind);
  AddStaticObjects();
  Render("map_player_behind_wall.bmp");

  ObjectPane* wall = view->GetObjectList()->FindStaticObject(behind.x + 1, behind.y + 1, 1);
  ASSERT_NE(wall, nullptr);
  Rect wallFrame, playerFrame, both;
  wall->GetFrame(&wallFrame);
  player->GetFrame(&playerFrame);
  ASSERT_TRUE(IntersectRect(wallFrame, playerFrame, &both));
  const uint16_t figure = PaletteIndexToPixel(40);
  int32_t blended = 0;
  for (int32_t v = both.top; v < both.bottom; v += 2)
    for (int32_t h = both.left; h < both.right; h += 2) {
      const uint16_t own = PaneHarness::PanePixel(wall, v - wallFrame.top, h - wallFrame.left);
      if (own == 0) continue;
      const auto mix =
          static_cast<uint16_t>(HalfTable[figure] + HalfTable[own] + (LowBitsTable[figure] & LowBitsTable[own]));
      EXPECT_EQ(Shown(Point{v, h}), mix) << v << "," << h;
      ++blended;
    }
  EXPECT_GT(blended, 10);
}

// Counts up: the snow schedule gets spread starts without a script.
class MapRenderRandom : public RandomSource {
 public:
  MapRenderRandom() { previous_ = SetRandomSource(this); }
  ~MapRenderRandom() override { SetRandomSource(previous_); }
  int32_t Next() override { return next_++ * 7919 % 100003; }

 private:
  int32_t next_ = 0;
  RandomSource* previous_ = nullptr;
};

TEST_F(MapViewRender, SnowRainAndANightWithTwoLights) {
  MapRenderRandom random;
  SnowSchedule::Shared().Reset();
  nightlight::FreeLightAlphas();
  const Cell start{adventure_sample::kPlayerStart.x, adventure_sample::kPlayerStart.y};
  TestFigure* player = AddPlayer(start);
  AddStaticObjects();
  // A second figure carrying a lamp, three cells to the right.
  auto* lamp = new TestFigure(60, static_cast<uint32_t>(start.x + 3), static_cast<uint32_t>(start.y), kObjectHuman);
  lamp->drawWidth = 20;
  lamp->drawHeight = 50;
  lamp->Create(lamp->drawWidth, lamp->drawHeight);
  lamp->SetForeColorIndex(200);
  const Rect all{0, 0, lamp->drawHeight, lamp->drawWidth};
  lamp->FillRect(&all);
  ASSERT_TRUE(view->GetObjectList()->Add(lamp));
  view->PlaceObject(lamp);
  auto* weather = new WeatherPane;
  fixture.Harness().Add(weather, WeatherPane::kMapArea);
  Render("weather_clear.bmp");
  const std::vector<uint16_t> clear = Screen();

  weather->SetWeather(WeatherKind::Snow);
  fixture.Run(20, WeatherPane::kTickInterval);
  Render("weather_snow.bmp");
  EXPECT_GT(MapAreaChanges(clear, Screen()), 300) << "flakes over the map";

  weather->SetWeather(WeatherKind::Rain);
  Render("weather_rain.bmp");
  EXPECT_GT(MapAreaChanges(clear, Screen()), 1000) << "streaks over the map";

  // Mode 1: the dark overlay with a hole per light.
  weather->SetWeather(WeatherKind::Night);
  player->SetOverlayValue(1);
  lamp->SetOverlayValue(3);
  Render("weather_night.bmp");
  const std::vector<uint16_t> night = Screen();
  const uint16_t dark = PaletteIndexToPixel(WeatherPane::kNightColourIndex);
  EXPECT_EQ(night[size_t{100} * kRenderScreenWidth + 20], dark) << "the map area far from the lights";
  for (const Cell& c : {start, Cell{start.x + 3, start.y}}) {
    const Point p = view->GetGeometry().CellToPanePoint(c);
    const size_t i = static_cast<size_t>(p.v + MapPane::kHomeFrame.top) * kRenderScreenWidth +
                     static_cast<size_t>(p.h + MapPane::kHomeFrame.left);
    EXPECT_EQ(night[i], clear[i]) << "the map shows in the light of " << c.x;
  }

  // Mode 0: the map view's alpha layers from "healpha.bin".
  const std::vector<uint8_t> alpha =
      qvfmt::BuildLightAlphaFile(120, 120, qvfmt::LightDiscRows(120, 56, 32, 10));
  ASSERT_TRUE(plat::AtomicWriteFile(plat::PathForWrite(nightlight::kAlphaFileName), alpha.data(), alpha.size()));
  weather->SetWeather(WeatherKind::Clear);
  weather->SetLightModeSetting(WeatherPane::kAlphaLightMode);
  weather->SetWeather(WeatherKind::Night);
  player->SetOverlayValue(1);
  player->SetOverlayValue(1);
  lamp->SetOverlayValue(2);
  fixture.Run(1, WeatherPane::kNightInterval);
  Render("weather_night_alpha.bmp");
  const std::vector<uint16_t> shaded = Screen();
  const Point p = view->GetGeometry().CellToPanePoint(start);
  const size_t lit = static_cast<size_t>(p.v + MapPane::kHomeFrame.top) * kRenderScreenWidth +
                     static_cast<size_t>(p.h + MapPane::kHomeFrame.left);
  EXPECT_EQ(shaded[lit], clear[lit]) << "level 32 leaves the player's cell as it is";
  EXPECT_GT(MapAreaChanges(clear, shaded), 20000) << "the rest of the map darkened";

  weather->SetWeather(WeatherKind::Clear);
  EXPECT_EQ(view->GetAlphaLayer(0), nullptr);
  BlackHole::DestroyPaneNow(weather);
  SnowSchedule::Shared().Reset();
}

}  // namespace
