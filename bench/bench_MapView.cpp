// A full busy frame of the map view on a 640 x 480 screen, twice:
//  - through the real map view pane under the root pane: the ground from its
//    cache with a one-cell shift and 32 animated dirty cells, the rings,
//    walls and items, 40 figures (20 of them real monster panes drawn from
//    a sprite, the other 20 people composed from the sample part images,
//    turning every frame and drawn from the human image cache as in play),
//    the player's translucent pass, the map's
//    light map under a tint, two full-view blended layers above it (a 50 %
//    layer, mode 3, and a blend at a level, mode 88 + L), ten running effects of
//    the sample set (five on figures, five on cells) and two flights between
//    figures, each started afresh once it ends; one dispatcher pass on a
//    50 ms step runs their timers, then the root composes and presents;
//  - the same frame at night with rain: the same tiles, objects and figures,
//    the map view's canvas carrying the night's two alpha layers (light
//    mode 0: the opaque copy applies them in place of the light map, and
//    every re-centring repaints them with the player's and four other
//    lights) and the rain scrolled over the view by a second weather pane
//    (the game shows one weather at a time; this frame pays for both);
//  - the same drawing by the map view's drawing classes into plain canvases,
//    without the pane tree, to show what the tree adds.
// Beside them a row-by-row memcpy of the 640 x 480 frame, and the full
// ground rebuild against a one-cell shift and a paint from the cache.
//
// Goal: both pane frames under 0.5 ms (1 % of the 50 ms frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "core/EventDispatcher.h"
#include "core/ExpressionGenerator.h"
#include "core/FastFile.h"
#include "core/LObject.h"
#include "display/BitBlt.h"
#include "display/DirectDrawCanvas.h"
#include "display/EffectImagePool.h"
#include "display/HalfEncodedAlpha.h"
#include "display/ImageCache.h"
#include "display/ImageLib.h"
#include "display/ImageServicesBinding.h"
#include "display/PaletteMan.h"
#include "display/VideoSystem.h"
#include "panes/BlackHole.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/Path.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/FigureSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/LightMapWriter.h"
#include "support/formats/MapFileWriter.h"
#include "support/formats/MapSampleData.h"
#include "support/formats/MpfWriter.h"
#include "world/EffectAnimations.h"
#include "world/GroundLayer.h"
#include "world/HumanPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapObjectPainter.h"
#include "world/MapPane.h"
#include "world/MapTileImageLib.h"
#include "world/MonsterPane2.h"
#include "world/MovingEffectObjectPane.h"
#include "world/MovingEffectTable.h"
#include "world/NightLightData.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"
#include "world/WeatherPane.h"

namespace {

constexpr int32_t kBenchMap = 200;
constexpr int32_t kViewW = 728, kViewH = 364;
constexpr int32_t kScreenW = 640, kScreenH = 480;
constexpr int32_t kBenchTiles = 40;

class BenchFigure : public ObjectPane {
 public:
  BenchFigure(uint8_t kind, uint32_t id, uint32_t x, uint32_t y, int32_t w, int32_t h, uint32_t seed)
      : ObjectPane(kind, id, x, y) {
    Create(w, h);
    std::mt19937 rng(seed);
    int32_t pitch = 0;
    uint16_t* px = Lock(&pitch);
    for (int32_t v = 0; v < h; ++v)
      for (int32_t c = 0; c < w; ++c) {
        const uint32_t r = rng();
        px[v * (pitch / 2) + c] = (r & 3) == 0 ? 0 : static_cast<uint16_t>(r >> 8 | 1);
      }
    EndDraw();
    SetCopyMode(1);
  }
  bool IsLiving() const override { return GetObjectKind() == kObjectHuman || GetObjectKind() == kObjectMonster; }
  void GetDrawOffset(int32_t* x, int32_t* y) override {
    *x = Width();
    *y = Height();
  }
};

struct MapScene {
  MapGeometry geometry;
  std::vector<std::vector<uint16_t>> tiles;
  GroundLayer ground{geometry,
                     [](int32_t x, int32_t y) { return static_cast<uint16_t>((x * 7 + y * 13) % kBenchTiles + 1); },
                     [this](uint16_t i, uint16_t* dest) {
                       std::memcpy(dest, tiles[i % kBenchTiles].data(), MapTileImageLib::kTilePixels * 2);
                     }};
  Canvas groundSurface, view, screen, halfLayer, levelLayer;
  ObjectList objects{kBenchMap, kBenchMap};
  ObjectPane* player = nullptr;
  Rect clip = MapGeometry::kMapClip;
  bool flip = false;

  MapScene() {
    geometry.mapWidth = geometry.mapHeight = kBenchMap;
    geometry.origin = Cell{88, 88};
    std::mt19937 rng(5);
    for (int i = 0; i < kBenchTiles; ++i) {
      std::vector<uint16_t> t(MapTileImageLib::kTilePixels);
      for (auto& p : t) p = static_cast<uint16_t>(rng() | 1);
      tiles.push_back(std::move(t));
    }
    for (Canvas* c : {&groundSurface, &view, &halfLayer, &levelLayer}) c->Create(kViewW, kViewH);
    screen.Create(kScreenW, kScreenH);
    for (Canvas* c : {&halfLayer, &levelLayer}) {
      int32_t pitch = 0;
      uint16_t* px = c->Lock(&pitch);
      for (int32_t v = 0; v < kViewH; ++v)
        for (int32_t h = 0; h < kViewW; ++h) px[v * (pitch / 2) + h] = static_cast<uint16_t>(rng() | 1);
      c->EndDraw();
    }
    ground.SetSurface(&groundSurface);
    uint32_t id = 1;
    auto place = [&](uint8_t kind, int32_t w, int32_t h) {
      const uint32_t x = 88 + rng() % 24, y = 88 + rng() % 24;
      auto* f = new BenchFigure(kind, id, x, y, w, h, id);
      ++id;
      const Point p = geometry.CellToPanePoint(Cell{static_cast<int32_t>(x), static_cast<int32_t>(y)});
      f->MoveTo(p.v + 27 - h, p.h - w / 2);
      objects.Add(f);
      return f;
    };
    for (int i = 0; i < 80; ++i) place(kObjectStatic, 56, 100);  // walls
    for (int i = 0; i < 30; ++i) place(kObjectItem, 32, 32);
    for (int i = 0; i < 40; ++i) place(i % 2 ? kObjectHuman : kObjectMonster, 48, 80);
    player = place(kObjectHuman, 48, 80);
    Rect all{0, 0, kBenchMap, kBenchMap};
    objects.SetViewWindow(all, Point{100, 100});
    RefreshGround();
  }

  Rect DrawRect() const {
    const Rect v = geometry.GetVisibleCellRect();
    return Rect{v.top - 1, v.left - 1, v.bottom + 1, v.right + 1};
  }
  void RefreshGround() {
    const Cell pc{geometry.origin.x + 12, geometry.origin.y + 12};
    ground.Refresh(DrawRect(), false, &pc);
  }

  void Frame() {
    // A step: the view moves one cell and the ground shifts.
    flip = !flip;
    geometry.origin.x += flip ? 1 : -1;
    RefreshGround();
    for (int i = 0; i < 32; ++i) ground.DrawCell(geometry.origin.x + 4 + i % 16, geometry.origin.y + 4 + i / 16);
    ground.CopyTo(view, clip);
    mapdraw::DrawRing(view, geometry, 100, 100, mapdraw::kPointerRingColour);
    mapdraw::DrawRing(view, geometry, 101, 100, mapdraw::kDropRingColour);
    const auto copy = [this](ObjectPane& p, int32_t mode) { mapdraw::CopyObjectParts(view, clip, p, mode); };
    const Rect cells = mapdraw::ObjectRect(DrawRect(), false, kBenchMap, kBenchMap);
    if (mapdraw::WalkObjects(objects, cells, player, [&copy](ObjectPane& p) { mapdraw::DrawObject(p, copy); }))
      mapdraw::CopyObjectParts(view, clip, *player, mapdraw::kPlayerPassMode);
    view.CopyBits(&halfLayer, &clip, &clip, 3);
    view.CopyBits(&levelLayer, &clip, &clip, 88 + 16);
    const Rect to{0, 0, clip.Height(), clip.Width()};
    screen.CopyBits(&view, &clip, &to, 0);
  }
};

MapScene& TheMapScene() {
  static MapScene* scene = new MapScene();
  return *scene;
}

// A full-view layer of noise composed over the map view with a copy mode.
class BenchLayerPane : public Pane {
 public:
  explicit BenchLayerPane(int32_t mode, uint32_t seed) : Pane(mode, 0), seed_(seed) {}
  void Draw() override {
    std::mt19937 rng(seed_);
    int32_t pitch = 0;
    uint16_t* px = Lock(&pitch);
    if (!px) return;
    for (int32_t v = 0; v < Height(); ++v)
      for (int32_t h = 0; h < Width(); ++h) px[v * (pitch / 2) + h] = static_cast<uint16_t>(rng() | 1);
    EndDraw();
  }

 private:
  uint32_t seed_;
};

// A 48 by 80 monster: a walk of four frames per facing, each of its own
// noise.
std::vector<uint8_t> BenchMonsterSprite() {
  qvfmt::MpfLayout layout;
  layout.walkLength = 4;
  std::mt19937 rng(11);
  for (int f = 0; f < 8; ++f) {
    qvfmt::MpfFrame frame;
    frame.right = 48;
    frame.bottom = 80;
    frame.originX = 24;
    frame.originY = 76;
    for (int v = 0; v < 80; ++v)
      for (int h = 0; h < 48; ++h) frame.pixels.push_back((rng() & 3) == 0 ? 0 : static_cast<uint8_t>(rng() | 1));
    layout.frames.push_back(std::move(frame));
  }
  return qvfmt::BuildMpf(layout);
}

// The map's light map: dark all round, a lit band across the view's rows.
std::vector<uint8_t> BenchLightMap() {
  qvfmt::LightMap map;
  map.originX = 400;
  map.width = 800;
  map.columnCount = 1;
  for (int row = 0; row < 3600; ++row) {
    const uint32_t level = row >= 2700 && row < 2900 ? 60 : 8;
    map.rows.push_back({qvfmt::AlphaRun(255, level), qvfmt::AlphaRun(255, level), qvfmt::AlphaRun(255, level),
                        qvfmt::AlphaRun(35, level)});
  }
  return qvfmt::BuildLightMap(map);
}

std::vector<uint8_t> BenchArchive(std::vector<qvfmt::ArchiveEntry> entries, FastFile* archive) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, bytes, &error) ||
      archive->OpenMemory(bytes.data(), bytes.size()) != 1)
    std::fprintf(stderr, "bench_MapView: archive: %s\n", error.c_str());
  return bytes;
}

// The real map view under the root pane, on the headless display.
struct MapPaneStage {
  static constexpr uint16_t kSide = 200;
  std::vector<uint8_t> mainBytes, seoBytes, advBytes, hadesBytes, khanBytes, rohBytes, light = BenchLightMap();
  VideoSystem video;
  std::unique_ptr<PaletteMan> palettes;
  HumanImageLib humanImages;
  HumanImageCache humanCache;
  // The map view drops the figures outside its view window: a dropped
  // one is no longer turned.
  std::vector<std::pair<HumanPane*, LiveRef<LObject>>> humans;
  BlackHole bin;
  EventDispatcher dispatcher;
  Screen screen;
  ScreenPane* root = nullptr;
  MapPane* view = nullptr;
  std::unique_ptr<MapTileImageLib> tiles;
  WeatherPane* rain = nullptr;
  WeatherPane* night = nullptr;
  std::vector<uint32_t> lamps;  // ids of the figures that carry a light
  std::filesystem::path folder;
  bool flip = false;
  // The effects: the sample effect 0 on five figures and five cells, the
  // sample flights 0 (straight with an arc) and 1 (along formulas of time)
  // between two pairs of figures.
  static constexpr int kFigureEffects = 5, kCellEffects = 5, kFlights = 2;
  std::unique_ptr<EffectImagePool> effects;
  EffectAnimations launcher;
  ExpressionGenerator formulas{"tTd", ""};
  std::vector<uint32_t> figures;
  LiveRef<LObject> running[kFigureEffects + kCellEffects], flying[kFlights];
  int64_t effectStarts = 0, flightStarts = 0;

  MapPaneStage() {
    std::vector<qvfmt::ArchiveEntry> mainEntries = image_sample::WeatherPictures();
    mainEntries.push_back({"qorvin.pal", image_sample::DefaultPalette()});
    mainBytes = BenchArchive(std::move(mainEntries), GetMainArchive());
    // The night's light alphas are a loose file of the program's folder.
    folder = std::filesystem::temp_directory_path() / "qv-bench-mapview-night";
    std::filesystem::create_directories(folder);
    plat::SetProgramFolder(folder.string());
    const std::vector<uint8_t> alpha =
        qvfmt::BuildLightAlphaFile(160, 160, qvfmt::LightDiscRows(160, 72, 32, 10));
    if (!plat::AtomicWriteFile(plat::PathForWrite(nightlight::kAlphaFileName), alpha.data(), alpha.size()))
      std::fprintf(stderr, "bench_MapView: no light alpha file\n");
    seoBytes = BenchArchive(map_sample::Entries("seo.dat"), GetSeoArchive());
    qvfmt::MapFileWriter map(kSide, kSide);
    for (uint16_t y = 0; y < kSide; ++y)
      for (uint16_t x = 0; x < kSide; ++x)
        map.At(x, y).floor = static_cast<uint16_t>((x * 7 + y * 13) % map_sample::kGroundTileCount + 1);
    advBytes = BenchArchive({{qvfmt::MapEntryName(1), map.Bytes()}}, GetAdvArchive());
    hadesBytes = BenchArchive({{"mns000.mpf", BenchMonsterSprite()}}, GetHadesArchive());
    khanBytes = BenchArchive(figure_sample::Entries("khan.dat"), GetKhanArchive());
    video.Init(kScreenW, kScreenH, VideoSystem::kFullScreen);
    video.SetActive(true);
    palettes = std::make_unique<PaletteMan>();
    SetImageServices(DisplayImageServices());
    Canvas::SetHooks(DisplayCanvasHooks());
    tiles = std::make_unique<MapTileImageLib>();
    root = new ScreenPane(kScreenW, kScreenH, 8, "Qorvin.pal");
    root->Attach(Rect{0, 0, kScreenH, kScreenW}, nullptr, nullptr);

    view = new MapPane(32, 32, 24, 24);
    view->Attach(MapPane::kHomeFrame, nullptr, root);
    view->GetGrid().SetSize(kSide, kSide);
    view->GetGrid().LoadFromArchive(1);
    ObjectList* objects = view->ReplaceObjectList();
    std::mt19937 rng(5);
    uint32_t id = 1;
    auto place = [&](uint8_t kind, int32_t w, int32_t h) {
      const uint32_t x = 88 + rng() % 24, y = 88 + rng() % 24;
      auto* f = new BenchFigure(kind, id, x, y, w, h, id);
      ++id;
      view->PlaceObject(f);
      objects->Add(f);
      return f;
    };
    for (int i = 0; i < 80; ++i) place(kObjectStatic, 28, 100);  // walls
    for (int i = 0; i < 30; ++i) place(kObjectItem, 32, 32);
    for (int i = 0; i < 40; ++i) {
      if (i % 2) {
        // People without an animated part: their figures come from the cache.
        static const figure_sample::Look kLooks[] = {figure_sample::VillagerLook(), figure_sample::SmithLook(),
                                                     figure_sample::ElderLook()};
        const uint32_t x = 88 + rng() % 24, y = 88 + rng() % 24;
        auto* human = new HumanPane(id++, x, y, 1, kLooks[humans.size() % 3].words);
        objects->Add(human);
        view->PlaceObject(human);
        humans.emplace_back(human, LiveRef<LObject>(human->AsObject()));
        figures.push_back(human->GetId());
        continue;
      }
      const uint32_t x = 88 + rng() % 24, y = 88 + rng() % 24;
      auto* monster = new MonsterPane2(id++, x, y, static_cast<int8_t>(i / 2 % 4), MonsterPane2::kFirstSprite);
      objects->Add(monster);
      view->PlaceObject(monster);
      monster->Redraw();
      figures.push_back(monster->GetId());
      if (lamps.size() < 4) lamps.push_back(monster->GetId());
    }
    auto* player = new BenchFigure(kObjectHuman, id, 100, 100, 48, 80, id);
    view->PlaceObject(player);
    objects->Add(player);
    view->SetPlayer(player);
    view->SetMapEntered(true);
    view->SetPointerCell(Cell{101, 100});
    view->SetDropCell(Cell{100, 101});
    view->GetLight().GetLightMap().LoadData(light.data(), light.size());
    view->SetTint(20, 30, 80, 12);
    view->CenterOnCell(100, 100);

    for (auto [mode, seed] : {std::pair{3, 11u}, std::pair{88 + 16, 12u}}) {
      auto* layer = new BenchLayerPane(mode, seed);
      layer->Attach(MapPane::kHomeFrame, nullptr, root);
      layer->SetClipRect(&MapPane::kMapClip);
    }
    rohBytes = BenchArchive(image_sample::Entries("roh.dat"), GetRohArchive());
    effects = std::make_unique<EffectImagePool>();
    EffectLauncher::Install(&launcher);
    MovingEffectTable::SetFormulas(&formulas);
    EventDispatcher::Hooks hooks;
    hooks.purge = &BlackHole::PurgeInstance;
    dispatcher.SetHooks(std::move(hooks));
    // The effects ride on the figures nearest the centre, which stay in the
    // view window as it moves.
    std::erase_if(figures, [this](uint32_t id) { return view->FindObject(id) == nullptr; });
    const auto away = [this](uint32_t id) {
      const ObjectPane* p = view->FindObject(id);
      return std::max(std::abs(static_cast<int32_t>(p->GetCellX()) - 100),
                      std::abs(static_cast<int32_t>(p->GetCellY()) - 100));
    };
    std::stable_sort(figures.begin(), figures.end(),
                     [&away](uint32_t a, uint32_t b) { return away(a) < away(b); });
    if (figures.size() < static_cast<size_t>(kFigureEffects + 2 * kFlights))
      std::fprintf(stderr, "bench_MapView: too few figures in view for the effects\n");
    KeepEffectsRunning();

    // The rain's pane first: the night's is the one the map view tells of
    // lights and re-centring.
    rain = new WeatherPane;
    rain->Attach(WeatherPane::kMapArea, nullptr, root);
    night = new WeatherPane;
    night->Attach(WeatherPane::kMapArea, nullptr, root);
    night->SetLightModeSetting(WeatherPane::kAlphaLightMode);
    root->ForceFullRedraw();
    root->Refresh();
  }

  // An effect in the list on a cell, as a 0x29 for that cell leaves it.
  ObjectPane* CellEffect(int32_t x, int32_t y) const {
    const ObjectList* objects = view->GetObjectList();
    int32_t node = 0;
    for (bool more = objects->GetFirstInCell(x, y, &node); more; more = objects->GetNextInCell(&node))
      if (ObjectPane* pane = objects->GetLiveObject(node); pane && pane->GetObjectKind() == kObjectEffect)
        return pane;
    return nullptr;
  }

  // Starts afresh every effect and flight that has left the map.
  void KeepEffectsRunning() {
    if (figures.size() < static_cast<size_t>(kFigureEffects + 2 * kFlights)) return;
    for (int i = 0; i < kFigureEffects + kCellEffects; ++i) {
      if (running[i].Get()) continue;
      ObjectPane* pane = nullptr;
      if (i < kFigureEffects) {
        const uint32_t id = figures[static_cast<size_t>(i)];
        view->AddEffect(id, 0, 0, 0, 0);
        if (auto* figure = dynamic_cast<LivingObjectPane*>(view->FindObject(id))) pane = figure->GetEffect();
      } else {
        const int32_t x = 94 + 2 * (i - kFigureEffects), y = 97;
        view->AddEffect(0, 0, 0, x, y);
        pane = CellEffect(x, y);
      }
      running[i] = LiveRef<LObject>(pane ? pane->AsObject() : nullptr);
      ++effectStarts;
    }
    for (int i = 0; i < kFlights; ++i) {
      if (flying[i].Get()) continue;
      ObjectPane* source = view->FindObject(figures[static_cast<size_t>(kFigureEffects + i)]);
      ObjectPane* target = view->FindObject(figures[static_cast<size_t>(kFigureEffects + kFlights + i)]);
      if (!source || !target) continue;
      const auto cell = [](const ObjectPane* p) {
        return Point{static_cast<int32_t>(p->GetCellY()), static_cast<int32_t>(p->GetCellX())};
      };
      // The flight as the program's launcher makes it, kept to see it end.
      auto* pane = new MovingEffectObjectPane(
          i, source->GetCellX(), source->GetCellY(), target->GetId(),
          view->CellToPanePoint(static_cast<int32_t>(source->GetCellX()), static_cast<int32_t>(source->GetCellY())),
          view->CellToPanePoint(static_cast<int32_t>(target->GetCellX()), static_cast<int32_t>(target->GetCellY())),
          cell(source), cell(target));
      if (!view->ListObject(pane)) {
        view->DisposeObject(pane);
        continue;
      }
      pane->Start();
      flying[i] = LiveRef<LObject>(pane->AsObject());
      ++flightStarts;
    }
  }

  size_t LiveHumans() const {
    size_t n = 0;
    for (const auto& h : humans) n += h.second.Get() != nullptr;
    return n;
  }

  int32_t LiveEffects() const {
    int32_t n = 0;
    for (const LiveRef<LObject>& r : running) n += r.Get() != nullptr;
    for (const LiveRef<LObject>& r : flying) n += r.Get() != nullptr;
    return n;
  }

  ~MapPaneStage() { std::filesystem::remove_all(folder); }

  void SetNight(bool on) {
    rain->SetWeather(on ? WeatherKind::Rain : WeatherKind::Clear);
    night->SetWeather(on ? WeatherKind::Night : WeatherKind::Clear);
    if (!on) return;
    view->GetPlayer()->SetOverlayValue(1);
    for (size_t i = 0; i < lamps.size(); ++i)
      if (ObjectPane* lamp = view->FindObject(lamps[i])) lamp->SetOverlayValue(1 + i % 2);
    night->RebuildLightAlphas();
  }
  bool IsNight() const { return night->GetWeather() == WeatherKind::Night; }

  // A frame of a step: the view moves by one cell, animated tiles are
  // dirty, and the root composes and presents.
  void Frame() {
    flip = !flip;
    view->CenterOnCell(flip ? 101 : 100, 100);
    for (auto& [human, alive] : humans)
      if (alive.Get()) human->SetDirection(flip ? 2 : 1);
    for (int i = 0; i < 32; ++i) view->AddDirtyCell(92 + i / 16, 92 + i % 16);
    // 50 ms of effect steps, flight steps and their ends; then fresh ones.
    plat::AdvanceFakeClock(ScreenPane::kFrameInterval);
    dispatcher.RunOnce();
    KeepEffectsRunning();
    // The rain falls by its repaint step every frame.
    if (rain->GetWeather() == WeatherKind::Rain) rain->Invalidate(nullptr);
    root->OnTimer(ScreenPane::kSuspendTimer, 0, 0);
    root->Refresh();
  }
};

MapPaneStage& TheMapPaneStage() {
  static MapPaneStage* stage = new MapPaneStage();
  return *stage;
}

// What the pane frames did, to show that each did the whole work.
struct PaneFrameCounts {
  int64_t frames = 0, cellDraws = 0, liveEffects = 0;
  uint64_t presents = 0;
};
PaneFrameCounts g_paneFrames;

void PaneFrame(benchmark::State& state) {
  MapPaneStage& s = TheMapPaneStage();
  s.SetNight(false);
  s.view->GetGroundLayer().ResetCellDraws();
  const uint64_t presents = plat::HeadlessPresentCount();
  int64_t frames = 0;
  for (auto _ : state) {
    s.Frame();
    ++frames;
    g_paneFrames.liveEffects += s.LiveEffects();
    benchmark::ClobberMemory();
  }
  g_paneFrames.frames += frames;
  g_paneFrames.cellDraws += s.view->GetGroundLayer().CellDraws();
  g_paneFrames.presents += plat::HeadlessPresentCount() - presents;
}

int64_t g_nightFrames = 0;

void NightFrame(benchmark::State& state) {
  MapPaneStage& s = TheMapPaneStage();
  s.SetNight(true);
  for (auto _ : state) {
    s.Frame();
    ++g_nightFrames;
    benchmark::ClobberMemory();
  }
}

void BusyFrame(benchmark::State& state) {
  MapScene& s = TheMapScene();
  for (auto _ : state) {
    s.Frame();
    benchmark::ClobberMemory();
  }
}

void FrameMemcpy(benchmark::State& state) {
  std::vector<uint16_t> from(kScreenW * kScreenH, 7), to(kScreenW * kScreenH);
  for (auto _ : state) {
    for (int32_t v = 0; v < kScreenH; ++v)
      std::memcpy(to.data() + v * kScreenW, from.data() + v * kScreenW, kScreenW * sizeof(uint16_t));
    benchmark::ClobberMemory();
  }
}

void GroundRebuild(benchmark::State& state) {
  MapScene& s = TheMapScene();
  const Cell pc{s.geometry.origin.x + 12, s.geometry.origin.y + 12};
  for (auto _ : state) {
    s.ground.Rebuild(s.DrawRect(), &pc);
    benchmark::ClobberMemory();
  }
}

void GroundShift(benchmark::State& state) {
  MapScene& s = TheMapScene();
  for (auto _ : state) {
    s.flip = !s.flip;
    s.geometry.origin.x += s.flip ? 1 : -1;
    s.RefreshGround();
    benchmark::ClobberMemory();
  }
}

void GroundPaint(benchmark::State& state) {
  MapScene& s = TheMapScene();
  for (auto _ : state) {
    s.ground.CopyTo(s.view, s.clip);
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  plat::SelectBackend(plat::Backend::Headless);
  plat::UseFakeClock(0);
  // The display builds the blit table of its format.
  TheMapPaneStage();
  for (int i = 0; i < 3; ++i) {
    benchmark::RegisterBenchmark("map view pane frame, composed", PaneFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("map view pane frame, night and rain", NightFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("map view busy frame, drawing classes", BusyFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("640x480 frame memcpy", FrameMemcpy)->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("ground rebuild", GroundRebuild)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ground one-cell shift", GroundShift)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ground paint from cache", GroundPaint)->Unit(benchmark::kMicrosecond);
  BenchReporter reporter;
  const int status = RunBenchmarks(argc, argv, reporter);
  const double frame = reporter.Fastest("map view pane frame, composed"),
               copy = reporter.Fastest("640x480 frame memcpy");
  const double classes = reporter.Fastest("map view busy frame, drawing classes");
  const double nightFrame = reporter.Fastest("map view pane frame, night and rain");
  const double rebuild = reporter.Fastest("ground rebuild"), shift = reporter.Fastest("ground one-cell shift"),
               paint = reporter.Fastest("ground paint from cache");
  if (copy > 0)
    std::printf(
        "\nmap view frame %.1f us, frame memcpy %.1f us, ratio %.1f (goal: ratio <= 6, frame < 500 us); "
        "the drawing alone %.1f us\n",
        frame, copy, frame / copy, classes);
  if (copy > 0 && g_nightFrames > 0) {
    const HalfEncodedAlpha* alpha = nightlight::GetLightAlpha(1);
    std::printf("night and rain frame %.1f us, ratio %.1f to the frame memcpy (goal: ratio <= 8, < 500 us); light alphas %s\n",
                nightFrame, nightFrame / copy, alpha ? "loaded" : "missing");
  }
  int32_t lightRows = 0, lightOffset = 0;
  const bool lit = TheMapPaneStage().view->GetLightMap(&lightRows, &lightOffset) != nullptr;
  if (g_paneFrames.frames > 0)
    std::printf("pane frames: %.1f ground cell draws and %.2f presents per frame; light map %s (%d rows)\n",
                double(g_paneFrames.cellDraws) / double(g_paneFrames.frames),
                double(g_paneFrames.presents) / double(g_paneFrames.frames), lit ? "on" : "off", lightRows);
  if (g_paneFrames.frames > 0)
    std::printf("effects: %.2f of 12 on the map per frame; %lld effects and %lld flights started\n",
                double(g_paneFrames.liveEffects) / double(g_paneFrames.frames),
                static_cast<long long>(TheMapPaneStage().effectStarts),
                static_cast<long long>(TheMapPaneStage().flightStarts));
  const HumanImageCache& figures = TheMapPaneStage().humanCache;
  std::printf("people: %zu composed humans, %d of %d figure requests served by the cache\n",
              TheMapPaneStage().LiveHumans(), static_cast<int>(figures.GetHits()),
              static_cast<int>(figures.GetRequests()));
  if (shift > 0 && paint > 0)
    std::printf("ground rebuild %.1f us = %.1f x a one-cell shift (%.1f us) = %.1f x a paint from cache (%.1f us)\n",
                rebuild, rebuild / shift, shift, rebuild / paint, paint);
  return status;
}
