// The night of the weather pane: light sources by id (the player stays a
// source), the mask overlay's rectangles and pixels, the overview list, and
// the map view's alpha layers painted from "healpha.bin", scrolled with the
// step and deleted when the night ends; the reader of that file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/DirectDrawCanvas.h"
#include "display/HalfEncodedAlpha.h"
#include "display/PixelTables.h"
#include "core/EventDispatcher.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/LightMapWriter.h"
#include "support/MapViewFixture.h"
#include "support/TestFigure.h"
#include "world/LightRadius.h"
#include "world/MapPane.h"
#include "world/NightLightData.h"
#include "world/ObjectList.h"
#include "world/WeatherPane.h"

namespace {

constexpr uint32_t kNightPlayerId = 1;
constexpr uint32_t kNightLampId = 50;
constexpr int32_t kNightAlphaSide = 40;
constexpr uint32_t kNightAlphaLit = 30;

MapViewFixture::Options NightOptions() {
  MapViewFixture::Options o;
  o.harness.mainEntries = image_sample::WeatherPictures();
  return o;
}

std::vector<uint8_t> NightAlphaFile() {
  return qvfmt::BuildLightAlphaFile(kNightAlphaSide, kNightAlphaSide,
                                    qvfmt::LightDiscRows(kNightAlphaSide, 15, kNightAlphaLit, 10));
}

// The map view with the player at (20, 20), a lamp-carrying human at
// (23, 20) and the weather pane over the map area.
struct NightStage {
  NightStage() : f(NightOptions()) {
    nightlight::FreeLightAlphas();
    f.OpenMap();
    view = f.View();
    player = AddHuman(kNightPlayerId, 20, 20);
    view->SetPlayer(player);
    lamp = AddHuman(kNightLampId, 23, 20);
    view->CenterOnCell(20, 20);
    weather = new WeatherPane;
    f.Harness().Add(weather, WeatherPane::kMapArea);
  }
  ~NightStage() {
    BlackHole::DestroyPaneNow(weather);
    nightlight::FreeLightAlphas();
  }
  TestFigure* AddHuman(uint32_t id, uint32_t x, uint32_t y) {
    auto* human = new TestFigure(id, x, y, kObjectHuman);
    EXPECT_TRUE(view->GetObjectList()->Add(human));
    return human;
  }
  void WriteAlphaFile(const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(plat::AtomicWriteFile(plat::PathForWrite(nightlight::kAlphaFileName), bytes.data(), bytes.size()));
  }
  // The light point of a cell in the weather pane (mode 1).
  Point PanePoint(int32_t x, int32_t y) {
    const Point p = view->CellToPanePoint(x, y);
    return Point{p.v - WeatherPane::kLightShiftV, p.h - WeatherPane::kLightShiftH};
  }
  void Paint() {
    weather->BeginDraw();
    weather->Draw();
    weather->EndDraw();
  }
  // A night in the alpha light mode with the player lit on layer 0 and the
  // lamp on layer 1, both layers painted.
  void StartLitAlphaNight(HalfEncodedAlpha* layers[2]) {
    WriteAlphaFile(NightAlphaFile());
    weather->SetLightModeSetting(WeatherPane::kAlphaLightMode);
    player->SetOverlayValue(1);
    lamp->SetOverlayValue(2);
    weather->SetWeather(WeatherKind::Night);
    // The first change made them sources; the second paints them.
    player->SetOverlayValue(1);
    lamp->SetOverlayValue(2);
    f.Run(1, WeatherPane::kNightInterval);
    for (int i = 0; i < 2; ++i) {
      layers[i] = view->GetAlphaLayer(i);
      ASSERT_NE(layers[i], nullptr);
    }
  }

  MapViewFixture f;
  MapPane* view = nullptr;
  TestFigure* player = nullptr;
  TestFigure* lamp = nullptr;
  WeatherPane* weather = nullptr;
};

Rect NightCentredRect(Point at, int32_t width, int32_t height) {
  return Rect{at.v - height / 2, at.h - width / 2, at.v - height / 2 + height, at.h - width / 2 + width};
}

}  // namespace

TEST(WeatherNightSources, AddedAndRemovedByIdWhileThePlayerStays) {
  NightStage s;
  s.lamp->SetOverlayValue(2);  // not yet night: nothing listens
  s.weather->SetWeather(WeatherKind::Night);
  EXPECT_EQ(s.weather->GetLightMode(), WeatherPane::kOverlayLightMode);
  EXPECT_EQ(s.weather->GetCopyMode(), WeatherPane::kNightCopyMode);
  EXPECT_EQ(s.weather->LightCount(), 0);

  s.lamp->SetOverlayValue(2);
  s.player->SetOverlayValue(0);  // the player is a source even without a light
  EXPECT_EQ(s.weather->LightCount(), 2);
  Rect r{1, 1, 1, 1};
  EXPECT_TRUE(s.weather->GetLightRect(kNightLampId, &r));
  EXPECT_EQ(r, Rect{});
  // A 64 by 48 mask centred on the light point in the pane.
  ASSERT_TRUE(s.weather->ComputeLightRect(kNightLampId, &r));
  ASSERT_EQ(image_sample::WeatherMaskWidth(2), 64);
  EXPECT_EQ(r, NightCentredRect(s.PanePoint(23, 20), 64, 48));

  s.lamp->SetOverlayValue(0);
  s.player->SetOverlayValue(0);
  EXPECT_EQ(s.weather->LightCount(), 1);
  EXPECT_FALSE(s.weather->GetLightRect(kNightLampId, &r));
  EXPECT_EQ(r, Rect{});
  EXPECT_TRUE(s.weather->GetLightRect(kNightPlayerId, &r));

  // Moving a human to another cell moves its light.
  s.lamp->SetOverlayValue(1);
  s.view->MoveObjectCell(s.lamp, 20, 23, 21, 24);
  s.lamp->SetCell(24, 21);
  ASSERT_TRUE(s.weather->ComputeLightRect(kNightLampId, &r));
  EXPECT_EQ(r, NightCentredRect(s.PanePoint(24, 21), image_sample::WeatherMaskWidth(1),
                                image_sample::WeatherMaskHeight(1)));

  // A new night starts without sources.
  s.weather->SetWeather(WeatherKind::Night);
  EXPECT_EQ(s.weather->LightCount(), 0);
  s.weather->SetWeather(WeatherKind::Clear);
  s.lamp->SetOverlayValue(3);
  EXPECT_EQ(s.weather->LightCount(), 0);
}

TEST(WeatherNightSources, LightRadiusInCells) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 2}, {1, 5}, {10, 32}};
  for (auto [lightClass, cells] : cases) EXPECT_EQ(LightRadius(lightClass), cells) << lightClass;
}

TEST(WeatherNightOverlay, MasksCutLitHolesAndAMasklessClassLightsASquare) {
  NightStage s;
  s.weather->SetWeather(WeatherKind::Night);
  s.player->SetOverlayValue(0);
  s.lamp->SetOverlayValue(11);  // no mask beyond class 10
  s.Paint();
  const uint16_t dark = PaletteIndexToPixel(WeatherPane::kNightColourIndex);
  ASSERT_NE(dark, 0);
  EXPECT_EQ(PaneHarness::PanePixel(s.weather, 2, 2), dark);
  const Point p = s.PanePoint(20, 20);
  EXPECT_EQ(PaneHarness::PanePixel(s.weather, p.v, p.h), 0) << "the player's hole";
  Rect r;
  ASSERT_TRUE(s.weather->GetLightRect(kNightPlayerId, &r));
  EXPECT_EQ(r, NightCentredRect(p, image_sample::WeatherMaskWidth(0), image_sample::WeatherMaskHeight(0)));
  EXPECT_EQ(PaneHarness::PanePixel(s.weather, r.top, r.left), dark) << "the mask's dark corner";

  const Point q = s.PanePoint(23, 20);
  ASSERT_TRUE(s.weather->GetLightRect(kNightLampId, &r));
  EXPECT_EQ(r, NightCentredRect(q, WeatherPane::kPlainLightSide, WeatherPane::kPlainLightSide));
  EXPECT_EQ(PaneHarness::PanePixel(s.weather, r.top, r.right - 1), 0);
  EXPECT_EQ(PaneHarness::PanePixel(s.weather, q.v, q.h + 51), dark);

  // A source whose object is gone draws nothing and keeps its entry.
  s.view->GetObjectList()->Remove(s.lamp);
  s.Paint();
  ASSERT_TRUE(s.weather->GetLightRect(kNightLampId, &r));
  EXPECT_EQ(r, (Rect{0, 0, 0, -1}));
  EXPECT_EQ(PaneHarness::PanePixel(s.weather, q.v, q.h), dark);
  EXPECT_TRUE(s.view->GetObjectList()->Add(s.lamp));
}

// A step scrolls the map view under the map area: the overlay keeps
// covering the map area, the lamp's light rides on the map and the player's
// stays on the player; re-centring puts every light back over its cell.
TEST(WeatherNightOverlay, AStepFrameCarriesTheMapsLightsAndLeavesThePaneOverTheMapArea) {
  NightStage s;
  s.weather->SetWeather(WeatherKind::Night);
  s.player->SetOverlayValue(0);
  s.lamp->SetOverlayValue(11);
  s.Paint();
  Rect player, lamp;
  ASSERT_TRUE(s.weather->GetLightRect(kNightPlayerId, &player));
  ASSERT_TRUE(s.weather->GetLightRect(kNightLampId, &lamp));
  const uint16_t dark = PaletteIndexToPixel(WeatherPane::kNightColourIndex);
  const Point q = s.PanePoint(23, 20);

  s.view->ScrollStepFrame(1, 8, 4);
  const Point moved = s.view->GetPositionInParent();
  const int32_t dh = moved.h - MapPane::kHomeFrame.left, dv = moved.v - MapPane::kHomeFrame.top;
  ASSERT_EQ((Point{dv, dh}), (Point{4, 8}));
  Rect frame;
  s.weather->GetFrame(&frame);
  EXPECT_EQ(frame, WeatherPane::kMapArea);
  s.Paint();
  Rect r;
  ASSERT_TRUE(s.weather->GetLightRect(kNightPlayerId, &r));
  EXPECT_EQ(r, player);
  ASSERT_TRUE(s.weather->GetLightRect(kNightLampId, &r));
  EXPECT_EQ(r, (Rect{lamp.top + dv, lamp.left + dh, lamp.bottom + dv, lamp.right + dh}));
  EXPECT_EQ(PaneHarness::PanePixel(s.weather, r.top, r.right - 1), 0);
  EXPECT_EQ(PaneHarness::PanePixel(s.weather, lamp.top, lamp.left), dark) << "the lamp's light left its old place";

  s.view->CenterOnCell(20, 20);
  s.Paint();
  ASSERT_TRUE(s.weather->GetLightRect(kNightLampId, &r));
  EXPECT_EQ(r, lamp);
  EXPECT_EQ(PaneHarness::PanePixel(s.weather, q.v, q.h), 0);
}

TEST(WeatherNightOverlay, TheOverviewListsLitCellsOnceAndSkipsGoneObjects) {
  NightStage s;
  EXPECT_EQ(s.weather->ListLightsForOverview(), 0) << "not at night";
  s.weather->SetWeather(WeatherKind::Night);
  s.player->SetOverlayValue(1);
  s.lamp->SetOverlayValue(4);
  EXPECT_EQ(s.weather->ListLightsForOverview(), 2);
  EXPECT_EQ(s.weather->ListLightsForOverview(), 0) << "nothing changed";
  int32_t classes[4] = {};
  Point cells[4];
  ASSERT_EQ(s.weather->GetLights(classes, cells, 4), 2);
  EXPECT_EQ(classes[0], 1);
  EXPECT_EQ(cells[0], (Point{20, 20}));
  EXPECT_EQ(classes[1], 4);
  EXPECT_EQ(cells[1], (Point{20, 23}));
  EXPECT_EQ(s.weather->GetLights(classes, cells, 1), 1);
  // The overview map reads the same list through its seam.
  ASSERT_EQ(OverviewLightSource::Current(), s.weather);
  EXPECT_TRUE(s.weather->IsOverviewListed());
  ASSERT_EQ(s.weather->OverviewLightList().size(), 2u);
  EXPECT_EQ(s.weather->OverviewLightList()[1].x, 23);
  EXPECT_EQ(s.weather->OverviewLightList()[1].y, 20);
  EXPECT_EQ(s.weather->OverviewLightList()[1].lightClass, 4);

  s.view->GetObjectList()->Remove(s.lamp);
  s.view->CenterOnCell(20, 20);  // re-centring lists anew
  EXPECT_EQ(s.weather->ListLightsForOverview(), 1) << "the gone lamp's cell is not lit";
  EXPECT_EQ(s.weather->GetLights(classes, cells, 4), 1);
  EXPECT_EQ(classes[0], 1);
  EXPECT_TRUE(s.view->GetObjectList()->Add(s.lamp));
}

TEST(WeatherNightAlpha, LayersArePaintedScrolledWithTheStepAndDeletedAfterTheNight) {
  NightStage s;
  s.WriteAlphaFile(NightAlphaFile());
  s.weather->SetLightModeSetting(WeatherPane::kAlphaLightMode);
  s.player->SetOverlayValue(1);
  s.lamp->SetOverlayValue(2);
  s.weather->SetWeather(WeatherKind::Night);
  EXPECT_EQ(s.weather->GetLightMode(), WeatherPane::kAlphaLightMode);
  EXPECT_EQ(s.weather->GetCopyMode(), WeatherPane::kIdleCopyMode);
  HalfEncodedAlpha* layer0 = s.view->GetAlphaLayer(0);
  HalfEncodedAlpha* layer1 = s.view->GetAlphaLayer(1);
  ASSERT_NE(layer0, nullptr);
  ASSERT_NE(layer1, nullptr);
  EXPECT_EQ(layer0->LevelAt(5, 5), WeatherPane::kNightAlphaLevel);

  // The first change made the player a source; a later one (as every
  // step of the player) repaints layer 0 at once, the others wait for the
  // timer.
  s.player->SetOverlayValue(1);
  s.lamp->SetOverlayValue(2);
  const Point p = s.view->CellToPanePoint(20, 20);
  const Point q = s.view->CellToPanePoint(23, 20);
  EXPECT_EQ(layer0->LevelAt(p.h, p.v), static_cast<int32_t>(kNightAlphaLit));
  EXPECT_EQ(layer1->LevelAt(q.h, q.v), WeatherPane::kNightAlphaLevel);
  s.f.Run(1, WeatherPane::kNightInterval);
  EXPECT_EQ(layer1->LevelAt(q.h, q.v), static_cast<int32_t>(kNightAlphaLit));
  EXPECT_EQ(layer1->LevelAt(p.h, p.v), WeatherPane::kNightAlphaLevel) << "the player is on layer 0 only";
  Rect r;
  ASSERT_TRUE(s.weather->GetLightRect(kNightLampId, &r));
  EXPECT_EQ(r, NightCentredRect(q, kNightAlphaSide, kNightAlphaSide));

  // Classes other than 1 and 2 have no alpha: no light.
  s.lamp->SetOverlayValue(3);
  EXPECT_FALSE(s.weather->ComputeLightRect(kNightLampId, &r));
  s.f.Run(1, WeatherPane::kNightInterval);
  EXPECT_EQ(layer1->LevelAt(q.h, q.v), WeatherPane::kNightAlphaLevel);
  ASSERT_TRUE(s.weather->GetLightRect(kNightLampId, &r));
  EXPECT_EQ(r, Rect{});

  // A step frame moves layer 0 with the view; re-centring puts it back.
  s.view->ScrollStepFrame(1, 2, 2);
  const Point moved = s.view->GetPositionInParent();
  const int32_t dh = moved.h - MapPane::kHomeFrame.left, dv = moved.v - MapPane::kHomeFrame.top;
  ASSERT_TRUE(dh != 0 || dv != 0);
  int32_t v = 0, h = 0;
  uint8_t flag = 0;
  s.view->GetAlphaLayerParams(0, &v, &h, &flag);
  EXPECT_EQ(v, dv);
  EXPECT_EQ(h, dh);
  EXPECT_EQ(flag, WeatherPane::kNightAlphaLevel);
  Rect frame;
  s.weather->GetFrame(&frame);
  EXPECT_EQ(frame, WeatherPane::kMapArea) << "the pane keeps the map area";
  s.view->CenterOnCell(20, 20);
  s.view->GetAlphaLayerParams(0, &v, &h, &flag);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(h, 0);

  s.weather->SetWeather(WeatherKind::Rain);
  EXPECT_EQ(s.view->GetAlphaLayer(0), nullptr);
  EXPECT_EQ(s.view->GetAlphaLayer(1), nullptr);
}

TEST(WeatherNightAlpha, ALayerPaintedElsewhereIsPaintedAgainThoughItsLightsStayed) {
  NightStage s;
  HalfEncodedAlpha* layers[2] = {};
  ASSERT_NO_FATAL_FAILURE(s.StartLitAlphaNight(layers));
  const Point lit[2] = {s.view->CellToPanePoint(20, 20), s.view->CellToPanePoint(23, 20)};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Round 1 repaints with nothing changed; round 2 after both layers were
    // painted over by another hand.
    if (round == 2)
      for (HalfEncodedAlpha* layer : layers) layer->FillRect(0, 0, layer->GetWidth(), layer->GetHeight(), 0);
    if (round > 0) s.weather->RebuildLightAlphas();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(layers[i]->LevelAt(lit[i].h, lit[i].v), static_cast<int32_t>(kNightAlphaLit));
      EXPECT_EQ(layers[i]->LevelAt(lit[1 - i].h, lit[1 - i].v), WeatherPane::kNightAlphaLevel);
      EXPECT_EQ(layers[i]->LevelAt(0, 0), WeatherPane::kNightAlphaLevel);
    }
  }
}

// Lights that move with the view and on their own, go out and come back:
// each layer, made dark again only where the last lights lit it, holds run
// for run what a painting of the whole layer from dark holds.
TEST(WeatherNightAlpha, RepaintedLayersMatchAPaintingFromDark) {
  NightStage s;
  HalfEncodedAlpha* layers[2] = {};
  ASSERT_NO_FATAL_FAILURE(s.StartLitAlphaNight(layers));
  auto rowsOf = [](const HalfEncodedAlpha& layer) {
    std::vector<std::vector<uint16_t>> rows;
    for (int32_t y = 0; y < layer.GetHeight(); ++y)
      rows.emplace_back(layer.GetRow(y), layer.GetRow(y) + layer.GetRunCount(y));
    return rows;
  };
  struct Move {
    uint32_t centreX, centreY, lampX, lampY;
    uint8_t lampClass;
  };
  // Re-centred by a cell, the lamp a few cells off, out, back, on the
  // player's cell, and far from the view.
  const Move moves[] = {{21, 20, 23, 20, 2}, {20, 21, 25, 22, 2}, {20, 21, 25, 22, 3}, {20, 20, 22, 24, 1},
                        {20, 20, 20, 20, 2}, {21, 21, 60, 60, 2}, {20, 20, 23, 20, 2}};
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << m.centreX << "," << m.centreY << " lamp " << m.lampX << "," << m.lampY);
    s.lamp->SetCell(m.lampX, m.lampY);
    s.lamp->SetOverlayValue(m.lampClass);
    s.view->CenterOnCell(m.centreX, m.centreY);
    s.weather->RebuildLightAlphas();
    const std::vector<std::vector<uint16_t>> repainted[2] = {rowsOf(*layers[0]), rowsOf(*layers[1])};
    // Painted over by another hand (one pixel): the next painting starts
    // from dark everywhere.
    for (HalfEncodedAlpha* layer : layers) layer->FillRect(0, 0, 1, 1, 0);
    s.weather->RebuildLightAlphas();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(rowsOf(*layers[i]), repainted[i]) << "layer " << i;
  }
}

// The view re-centred one cell at a time and by long jumps, the lights
// keeping their cells (the player walking at night, or standing while the
// view moves), lights leaving and entering the view, a lamp going out and
// coming on between steps: each layer holds run for run what a painting of
// the whole layer from dark holds.
TEST(WeatherNightAlpha, LayersMovedWithTheViewMatchAPaintingFromDark) {
  NightStage s;
  HalfEncodedAlpha* layers[2] = {};
  ASSERT_NO_FATAL_FAILURE(s.StartLitAlphaNight(layers));
  TestFigure* lamps[] = {s.lamp, s.AddHuman(kNightLampId + 1, 18, 22), s.AddHuman(kNightLampId + 2, 24, 16),
                         s.AddHuman(kNightLampId + 3, 21, 21)};
  for (TestFigure* lamp : lamps) lamp->SetOverlayValue(lamp == s.lamp ? 2 : 1);
  s.weather->RebuildLightAlphas();
  auto rowsOf = [](const HalfEncodedAlpha& layer) {
    std::vector<std::vector<uint16_t>> rows;
    for (int32_t y = 0; y < layer.GetHeight(); ++y)
      rows.emplace_back(layer.GetRow(y), layer.GetRow(y) + layer.GetRunCount(y));
    return rows;
  };
  struct Step {
    uint32_t centreX, centreY;
    bool playerFollows;
    int lampOut;  // a lamp going out (or, negative, coming on again) first
  };
  const Step steps[] = {{21, 20, false, 0}, {22, 21, false, 0}, {21, 21, true, 0},  {22, 22, true, 0},
                        {21, 23, true, 0},  {20, 22, true, 2},  {19, 21, true, 0},  {20, 21, true, -2},
                        {21, 21, true, 0},  {35, 35, false, 0}, {34, 35, false, 0}, {5, 5, false, 0},
                        {20, 20, false, 0}, {19, 20, false, 0}, {20, 20, true, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "centre " << step.centreX << "," << step.centreY);
    if (step.lampOut != 0) lamps[std::abs(step.lampOut)]->SetOverlayValue(step.lampOut > 0 ? 0 : 1);
    if (step.playerFollows) s.player->SetCell(step.centreX, step.centreY);
    s.view->CenterOnCell(step.centreX, step.centreY);
    const std::vector<std::vector<uint16_t>> moved[2] = {rowsOf(*layers[0]), rowsOf(*layers[1])};
    // Painted over by another hand (one pixel): the next painting starts
    // from dark everywhere.
    for (HalfEncodedAlpha* layer : layers) layer->FillRect(0, 0, 1, 1, 0);
    s.weather->RebuildLightAlphas();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(rowsOf(*layers[i]), moved[i]) << "layer " << i;
  }
}

TEST(WeatherNightAlpha, AMissingOrRefusedFileLeavesNoLight) {
  const std::vector<uint8_t> good = NightAlphaFile();
  std::vector<uint8_t> wide = good;
  wide[1] = 0x10;  // width 4136
  const std::vector<uint8_t> cases[] = {{}, std::vector<uint8_t>(good.begin(), good.begin() + 12), wide};
  for (const std::vector<uint8_t>& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    NightStage s;
    if (!bytes.empty()) s.WriteAlphaFile(bytes);
    s.weather->SetLightModeSetting(WeatherPane::kAlphaLightMode);
    s.weather->SetWeather(WeatherKind::Night);
    EXPECT_TRUE(nightlight::LightAlphasLoaded());
    EXPECT_EQ(nightlight::GetLightAlpha(1), nullptr);
    s.player->SetOverlayValue(1);
    Rect r;
    EXPECT_FALSE(s.weather->ComputeLightRect(kNightPlayerId, &r));
    const Point p = s.view->CellToPanePoint(20, 20);
    EXPECT_EQ(s.view->GetAlphaLayer(0)->LevelAt(p.h, p.v), WeatherPane::kNightAlphaLevel);
  }
}

TEST(WeatherNightAlphaFile, TheReaderIsBoundedByTheBytesRead) {
  const std::vector<std::vector<uint16_t>> rows = qvfmt::LightDiscRows(8, 3, 20, 4);
  const std::vector<uint8_t> good = qvfmt::BuildLightAlphaFile(8, 8, rows);
  std::vector<uint8_t> highBits = good;
  highBits[2] = 1;  // width 0x10008: the low 16 bits count
  std::vector<uint8_t> farRow = good;
  farRow[8] = 0xF0;  // row 0 beyond the data
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
  };
  const Case cases[] = {
      {"good", good, true},
      {"high bits of the width", highBits, true},
      {"empty", {}, false},
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 7), false},
      {"no row table", std::vector<uint8_t>(good.begin(), good.begin() + 20), false},
      {"row offset beyond the data", farRow, false},
      {"width 0", qvfmt::BuildLightAlphaFile(0, 8, rows), false},
      {"height 0", qvfmt::BuildLightAlphaFile(8, 0, {}), false},
      {"too wide", qvfmt::BuildLightAlphaFile(nightlight::kMaxAlphaSide + 1, 8, rows), false},
      {"last run cut in half", std::vector<uint8_t>(good.begin(), good.end() - 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HalfEncodedAlpha alpha;
    EXPECT_EQ(nightlight::ReadHalfAlpha(c.bytes.data(), c.bytes.size(), &alpha), c.ok);
    EXPECT_EQ(alpha.GetWidth(), c.ok ? 8 : 0);
    if (c.ok) {
      EXPECT_EQ(alpha.LevelAt(4, 4), 20);
    }
  }
}
