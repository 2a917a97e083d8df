#pragma once
// One fuzz step for each reader of the map view's files, from an exact-size
// heap copy: a map entry read into grids of a few sizes, a tile attribute
// text loaded and queried, a tile animation list loaded and stepped, and a
// tile store read in the layout its first byte picks. Each step costs little
// more than its input asks for, so that long runs reach millions of inputs.
// Shared by the bounded run in the test suite and the libFuzzer targets.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FastFile.h"
#include "core/GeneralTextFile.h"
#include "support/formats/ArchiveWriter.h"
#include "world/MapGrid.h"
#include "panes/BlackHole.h"
#include "panes/MetaTable.h"
#include "display/HalfEncodedAlpha.h"
#include "world/LightList.h"
#include "world/MapBackImagePane.h"
#include "world/MapBtmLayer.h"
#include "world/MapTileImageLib.h"
#include "world/MapTileStorage.h"
#include "world/NightLightData.h"
#include "world/TileAnimationManager.h"
#include "world/TileAnimationRegistry.h"
#include "world/TileAttrTable.h"
#include "world/TileTables.h"
#include "display/GrafPort.h"

inline void FuzzMapEntry(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  for (auto [w, h] : {std::pair<uint16_t, uint16_t>{3, 2}, {7, 5}, {1, 9}}) {
    MapGrid grid;
    grid.SetSize(w, h);
    grid.LoadCells(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "fuzz");
    grid.ComputeChecksum();
  }
}

// A "Light" table body read as the table manager does, then parsed into the
// light list and looked up at the ends of every range.
inline void FuzzLightTable(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::unique_ptr<MetaTable> table = ParseMetaTableBody(bytes.data(), bytes.size());
  if (!table) return;
  LightList list;
  list.Parse(table.get());
  uint8_t level = 0;
  bool lightMap = false;
  for (int32_t map : {0, 1, 12, 65535})
    for (int32_t time : {-1, 0, 6, 24, 25}) list.Lookup(map, time, nullptr, nullptr, nullptr, &level, &lightMap);
}

// The bottom layer's data: the bytes as a "daz%d.mbl" table body, every
// row read as the layer reads it, and as the loose layer text, built and
// its visible list computed for a few cells.
inline void FuzzMapBtmRows(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  if (std::unique_ptr<MetaTable> table = ParseMetaTableBody(bytes.data(), bytes.size())) {
    uint32_t cursor = 0;
    table->FirstRow(cursor);
    int32_t p = 0, x = 0, y = 0;
    while (const MetaRow* row = table->NextRow(cursor)) ReadMapBtmRow(row->GetKey(), &p, &x, &y);
  }
  MapBtmLayer layer;
  layer.SetMapSize(40, 200);
  if (!layer.BuildFromText(bytes.data(), bytes.size())) return;
  for (Cell cell : {Cell{0, 0}, Cell{20, 20}, Cell{-5, 300}}) layer.UpdateVisible(layer.GetViewRect(cell));
}

// A background picture description read as the archive's text, and the
// pane it gives taken through a few map sizes and views.
inline void FuzzMapBackDescription(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  GeneralTextFile text = GeneralTextFile::FromBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  MapBackImagePane* pane = MapBackImagePane::CreateFromText(text);
  if (!pane) return;
  for (auto [w, h] : {std::pair<int32_t, int32_t>{1, 1}, {100, 100}, {255, 3}}) {
    pane->SetMapSize(w, h);
    pane->SetView(h / 2, w / 2, 0, 0);
    pane->GetViewRect(h, -w, 7, -7);
  }
  BlackHole::DestroyPaneNow(pane);
}

// A light alpha file read into an alpha map, which is then merged into a
// small night layer at its corners, as the night's repaint does.
inline void FuzzLightAlphaFile(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  HalfEncodedAlpha alpha;
  if (!nightlight::ReadHalfAlpha(bytes.data(), bytes.size(), &alpha)) return;
  HalfEncodedAlpha layer;
  layer.Create(64, 48, 0, 0, 0);
  for (auto [x, y] : {std::pair<int32_t, int32_t>{-5, -5}, {30, 20}, {60, 40}}) {
    layer.CombineRows(x, y, alpha.GetWidth(), alpha.GetHeight(), alpha, 0, 0);
    layer.CombineRowsMax(x, y, alpha.GetWidth(), alpha.GetHeight(), alpha, 0, 0);
  }
}

inline void FuzzTileAttrText(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  TileAttrTable table;
  if (!table.LoadFromBuffer(bytes.data(), static_cast<int32_t>(bytes.size()))) return;
  TileAttrRecord r;
  for (uint16_t tile : {0, 1, 2, 1023, 1024, 65535}) {
    table.GetTileAttr(tile, r);
    table.GetTileAttrAny(tile, r);
  }
}

// The four process-wide tables, the animation registry and one manager
// outlive the steps, as they outlive map changes in the game, and are grown
// once to every tile number: growing them per input cost milliseconds of
// fresh memory and is the same work whatever the input says. Each step puts
// back every table entry its animations changed and empties the registry
// and the manager, so every input starts from the same state.
// DeleteTileAnimationFuzzState ends a run.
inline std::unique_ptr<TileAnimationManager>& TileAnimationFuzzManager() {
  // The registry's holder comes first, so that it outlives the manager, whose
  // end frees the registry, when a run ends without DeleteTileAnimationFuzzState.
  TileAnimationRegistry::IsInitialised();
  static std::unique_ptr<TileAnimationManager> manager;
  return manager;
}

inline void DeleteTileAnimationFuzzState() {
  TileAnimationFuzzManager().reset();
  delete StaticTileFrames();
  delete GroundTileFrames();
  delete StaticTileFlags();
  delete GroundTileFlags();
}

inline void FuzzTileAnimationList(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  InitStaticTileFrames();
  InitGroundTileFrames();
  InitStaticTileFlags();
  InitGroundTileFlags();
  TileFrameTable* const tables[] = {StaticTileFrames(), GroundTileFrames(), StaticTileFlags(), GroundTileFlags()};
  for (TileFrameTable* t : tables) t->Reserve(TileFrameTable::kMaxTile);
  if (!TileAnimationFuzzManager()) {
    TileAnimationFuzzManager() = std::make_unique<TileAnimationManager>();
    const int32_t last = TileFrameTable::kMaxTile;
    for (int32_t kind : {kFloorAnimationKind, kStaticAnimationKind})
      TileAnimationRegistry::Add(MakeAnimationId(last, kind), &last, 1, 1);
  }
  TileAnimationManager& manager = *TileAnimationFuzzManager();
  manager.DeactivateAll();
  TileAnimationRegistry::Reset();

  for (int32_t kind : {kFloorAnimationKind, kStaticAnimationKind}) {
    GeneralTextFile text = GeneralTextFile::FromBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    manager.LoadAnimations(text, kind);
  }
  for (uint16_t tile : {0, 1, 2, 5, 1000, 65535}) {
    manager.ActivateGroundTile(tile);
    manager.ActivateStaticTile(tile);
  }
  for (int tick = 0; tick < 3; ++tick)
    manager.ForEachDueAnimation([&](int32_t id, const int32_t* tiles, int32_t count) {
      manager.AdvanceAnimation(id, tiles, count);
    });
  if (const auto* animations = TileAnimationRegistry::Animations())
    for (const auto& [id, entry] : *animations)
      for (int32_t tile : entry.tiles)
        for (TileFrameTable* t : tables) t->Set(tile, t->Default() < 0 ? tile : t->Default());
  manager.DeactivateAll();
  TileAnimationRegistry::Reset();
}

// One store of the ground tiles' archive: the first byte picks its layout
// (0 "tilea.bmp", also read through the tile cache; 1 "t.ctf"; 2 "t.dtf"),
// the rest is the store. Every tile the size allows and a few beyond are
// read. One layout per input, so that a store is fuzzed at the sizes its
// own layout asks for.
inline void FuzzTileStore(const uint8_t* data, size_t size) {
  if (size == 0) return;
  static const char* const kNames[] = {"tilea.bmp", "t.ctf", "t.dtf"};
  const uint8_t layout = data[0] % 3;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  std::vector<uint8_t> image;
  if (!qvfmt::BuildArchive({{kNames[layout], bytes}}, qvfmt::ArchiveLayout::Plain, image)) return;
  FastFile* seo = GetSeoArchive();
  seo->Close();
  if (seo->OpenMemory(image.data(), image.size()) != 1) return;
  {
    std::vector<uint16_t> out(MapTileImageLib::kTilePixels);
    std::unique_ptr<MapTileImageLib> lib;
    std::unique_ptr<MapTileStorage> store;
    if (layout == 0) {
      lib = std::make_unique<MapTileImageLib>();
      store = std::make_unique<BMPMapTileStorage>(kNames[0], 0);
    } else if (layout == 1) {
      store = std::make_unique<CTFMapTileStorage>(kNames[1], 0);
    } else {
      store = std::make_unique<DTFMapTileStorage>(kNames[2]);
    }
    for (uint16_t i : {0, 1, 2, 3, 100, 65535}) {
      if (lib) {
        // The cache's slots grow to the highest tile asked for: a megabyte
        // for the last one, the same for every input. The store is read
        // there directly.
        if (i < MapTileImageLib::kEntryStep) lib->GetTile(i, out.data());
        PixMap m;
        lib->GetTilePixMap(i, &m);
      }
      store->ReadTile(i, out.data());
    }
  }
  seo->Close();
}
