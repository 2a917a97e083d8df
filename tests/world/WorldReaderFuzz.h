#pragma once
// One fuzz step for each reader of the map view's files, from an exact-size
// heap copy: a map entry read into grids of a few sizes, and a tile
// attribute text loaded and queried. Shared by the bounded run in the test
// suite and the libFuzzer targets.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/MapGrid.h"
#include "world/TileAttrTable.h"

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
