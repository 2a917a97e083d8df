#pragma once
// Which static objects (the pictures of a cell's two wall tiles, which rise
// above their cell) reach into each cell of a map, and which of them are met
// only in one of two views of the map. A static object is named by its
// origin, the cell whose wall tile shows it; origins are bytes, so the map
// serves grids of up to 256 by 256 cells.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/Geometry.h"

class MapGrid;
class StaticHeightCache;
class StaticObjectSet;

struct StaticHeightCell {
  static constexpr int32_t kMaxOrigins = 15;

  uint8_t originX[kMaxOrigins];
  uint8_t originY[kMaxOrigins];
  uint16_t count;  // origin i is (originX[i], originY[i]), in the order recorded
};

class StaticHeightMap {
 public:
  static constexpr int32_t kMaxSide = 256;
  // Every started kCellRise pixels of a picture's height cover one more cell.
  static constexpr int32_t kCellRise = 14;

  StaticHeightMap();
  virtual ~StaticHeightMap();
  StaticHeightMap(const StaticHeightMap&) = delete;
  StaticHeightMap& operator=(const StaticHeightMap&) = delete;

  // Fresh cover cells from the grid's wall tiles, replacing the earlier
  // ones: 0, or -1 with nothing changed when the grid has no width or no
  // height, or is wider or higher than kMaxSide.
  int32_t Build(const MapGrid& grid);
  // No cells afterwards; the width and height keep their values. 0.
  int32_t FreeCells();

  // The cell's record; the shared empty cell outside the cells or without
  // any.
  const StaticHeightCell& GetCell(uint8_t x, uint8_t y) const;

  // Cell rectangles {top, left, bottom, right}, bottom and right exclusive;
  // their parts outside the map read as empty cells. Each count comes in as
  // the capacity of its two arrays (a null array holds nothing) and goes
  // out as the number of origins written there. Leaving: each origin met in
  // the old view and in no cell of the new one, once, by ascending x.
  // Entering: each origin of a new-view cell that the old view does not
  // hold, once for every such cell.
  void CompareViews(const Rect& oldView, const Rect& newView, uint8_t* leavingX, uint8_t* leavingY, uint8_t* enteringX,
                    uint8_t* enteringY, int32_t* leavingCount, int32_t* enteringCount);

  // One visit and one strip of Build on cells laid out rowWidth to a row;
  // what would fall outside the cells is not written.
  static void AddCellCover(int32_t y, int32_t x, int32_t rowWidth, std::span<StaticHeightCell> cells,
                           const MapGrid& grid, StaticHeightCache& cache);
  static void AddCoverStrip(int32_t y, int32_t x, int32_t rowWidth, std::span<StaticHeightCell> cells, bool xFirst,
                            int32_t count);
  // The cells a picture height H covers: one for every started kCellRise
  // pixels; none for H of 0 or less.
  static int32_t CoverLength(int32_t height) { return height > 0 ? (height - 1) / kCellRise + 1 : 0; }

  bool HasCells() const { return !cells_.empty(); }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  StaticHeightCache& HeightCache() { return *cache_; }

 private:
  std::vector<StaticHeightCell> cells_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::unique_ptr<StaticHeightCache> cache_;
  // Room for every possible origin, made once: a comparison allocates
  // nothing.
  std::unique_ptr<StaticObjectSet> set_;
};
