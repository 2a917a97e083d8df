#pragma once
// One fuzz step for each reader of the map view's files, from an exact-size
// heap copy: a map entry read into grids of a few sizes, a tile attribute
// text loaded and queried, a tile animation list loaded and stepped, and a
// tile store read in its three layouts. Shared by the bounded run in the test
// suite and the libFuzzer targets.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/FastFile.h"
#include "core/GeneralTextFile.h"
#include "support/ArchiveWriter.h"
#include "world/MapGrid.h"
#include "world/MapTileImageLib.h"
#include "world/MapTileStorage.h"
#include "world/TileAnimationManager.h"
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

inline void FuzzTileAnimationList(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  InitStaticTileFrames();
  InitGroundTileFrames();
  InitStaticTileFlags();
  InitGroundTileFlags();
  {
    TileAnimationManager manager;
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
  }
  delete StaticTileFrames();
  delete GroundTileFrames();
  delete StaticTileFlags();
  delete GroundTileFlags();
}

// The bytes as "tilea.bmp", "t.ctf" and "t.dtf" of the ground tiles'
// archive; every tile the sizes allow and a few beyond are read.
inline void FuzzTileStore(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::vector<uint8_t> image;
  if (!qvfmt::BuildArchive({{"tilea.bmp", bytes}, {"t.ctf", bytes}, {"t.dtf", bytes}}, qvfmt::ArchiveLayout::Plain,
                           image))
    return;
  FastFile* seo = GetSeoArchive();
  seo->Close();
  if (seo->OpenMemory(image.data(), image.size()) != 1) return;
  {
    std::vector<uint16_t> out(MapTileImageLib::kTilePixels);
    MapTileImageLib lib;
    CTFMapTileStorage ctf("t.ctf", 0);
    DTFMapTileStorage dtf("t.dtf");
    for (uint16_t i : {0, 1, 2, 3, 100, 65535}) {
      lib.GetTile(i, out.data());
      PixMap m;
      lib.GetTilePixMap(i, &m);
      ctf.ReadTile(i, out.data());
      dtf.ReadTile(i, out.data());
    }
  }
  seo->Close();
}
