// The static height map: the cover cells of a grid's wall pictures and the
// comparison of two views.
#include "world/StaticHeightMap.h"

#include <algorithm>

#include "world/MapGrid.h"
#include "world/StaticHeightCache.h"
#include "world/StaticObjectSet.h"
#include "world/WorldLog.h"

namespace {

const StaticHeightCell kStaticHeightEmptyCell{};

}  // namespace

StaticHeightMap::StaticHeightMap()
    : cache_(std::make_unique<StaticHeightCache>()), set_(std::make_unique<StaticObjectSet>()) {}

StaticHeightMap::~StaticHeightMap() = default;

int32_t StaticHeightMap::FreeCells() {
  cells_ = {};
  return 0;
}

const StaticHeightCell& StaticHeightMap::GetCell(uint8_t x, uint8_t y) const {
  if (cells_.empty() || x >= width_ || y >= height_) return kStaticHeightEmptyCell;
  return cells_[static_cast<size_t>(y) * width_ + x];
}

void StaticHeightMap::AddCoverStrip(int32_t y, int32_t x, int32_t rowWidth, std::span<StaticHeightCell> cells,
                                    bool xFirst, int32_t count) {
  if (x < 0 || y < 0 || x >= rowWidth || x >= kMaxSide || y >= kMaxSide) return;
  const uint8_t originX = static_cast<uint8_t>(x);
  const uint8_t originY = static_cast<uint8_t>(y);
  // Each step climbs half a cell straight up the screen: x - 1 goes up and
  // left, y - 1 up and right.
  bool stepX = xFirst;
  for (int32_t i = 0; i < count; ++i) {
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(rowWidth) + static_cast<size_t>(x);
    if (index >= cells.size()) return;
    StaticHeightCell& cell = cells[index];
    // A full cell drops this origin alone; the strip goes on above it.
    if (cell.count < StaticHeightCell::kMaxOrigins) {
      cell.originX[cell.count] = originX;
      cell.originY[cell.count] = originY;
      ++cell.count;
    }
    if (stepX) {
      if (x == 0) return;
      --x;
    } else {
      if (y == 0) return;
      --y;
    }
    stepX = !stepX;
  }
}

void StaticHeightMap::AddCellCover(int32_t y, int32_t x, int32_t rowWidth, std::span<StaticHeightCell> cells,
                                   const MapGrid& grid, StaticHeightCache& cache) {
  const uint16_t tiles[2] = {grid.GetWallTile1(x, y), grid.GetWallTile2(x, y)};
  for (int wall = 0; wall < 2; ++wall) {
    if (tiles[wall] == 0) continue;
    const int32_t cover = CoverLength(cache.GetHeight(tiles[wall]));
    if (cover > 0) AddCoverStrip(y, x, rowWidth, cells, wall == 0, cover);
  }
}

int32_t StaticHeightMap::Build(const MapGrid& grid) {
  const int32_t w = grid.GetWidth();
  const int32_t h = grid.GetHeight();
  if (w == 0 || h == 0) return -1;
  if (w > kMaxSide || h > kMaxSide) {
    // Origins are bytes: a bigger grid would name the wrong cells.
    WorldLog(WorldLogLevel::Warning, "static height map: a grid of %d by %d cells is more than %d by %d", w, h,
             kMaxSide, kMaxSide);
    return -1;
  }
  std::vector<StaticHeightCell> cells(static_cast<size_t>(w) * static_cast<size_t>(h), StaticHeightCell{});
  const std::span<StaticHeightCell> all(cells);
  // The order fixes the order of each cell's origins and, for a cell that
  // more strips reach than it holds, which ones it keeps: the part beyond
  // the square first, then the square's diagonals from the far corner in.
  for (int32_t x = w - 1; x >= h; --x)
    for (int32_t y = h - 1; y >= 0; --y) AddCellCover(y, x, w, all, grid, *cache_);
  for (int32_t y = h - 1; y >= w; --y)
    for (int32_t x = 0; x < w; ++x) AddCellCover(y, x, w, all, grid, *cache_);
  for (int32_t d = std::min(w, h) - 1; d >= 0; --d) {
    int32_t x = 0, y = d;
    while (y >= 0) {
      AddCellCover(y, x, w, all, grid, *cache_);
      if (y > x)
        ++x;
      else
        --y;
    }
  }
  cells_ = std::move(cells);
  width_ = w;
  height_ = h;
  return 0;
}

void StaticHeightMap::CompareViews(const Rect& oldView, const Rect& newView, uint8_t* leavingX, uint8_t* leavingY,
                                   uint8_t* enteringX, uint8_t* enteringY, int32_t* leavingCount,
                                   int32_t* enteringCount) {
  const int32_t leavingRoom = leavingCount && leavingX && leavingY ? std::max(*leavingCount, 0) : 0;
  const int32_t enteringRoom = enteringCount && enteringX && enteringY ? std::max(*enteringCount, 0) : 0;
  if (leavingCount) *leavingCount = 0;
  if (enteringCount) *enteringCount = 0;
  if (cells_.empty()) return;
  set_->Clear();

  // Only the part of a view on the map holds origins.
  const auto onMap = [this](const Rect& r) {
    return Rect{std::max(r.top, 0), std::max(r.left, 0), std::min(r.bottom, height_), std::min(r.right, width_)};
  };
  const auto cellAt = [this](int32_t x, int32_t y) -> const StaticHeightCell& {
    return cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  };

  const Rect was = onMap(oldView);
  for (int32_t x = was.left; x < was.right; ++x)
    for (int32_t y = was.top; y < was.bottom; ++y) {
      const StaticHeightCell& cell = cellAt(x, y);
      for (int32_t i = 0; i < cell.count; ++i) set_->Add(cell.originX[i], cell.originY[i]);
    }

  int32_t entered = 0;
  const Rect now = onMap(newView);
  for (int32_t x = now.left; x < now.right; ++x)
    for (int32_t y = now.top; y < now.bottom; ++y) {
      const StaticHeightCell& cell = cellAt(x, y);
      for (int32_t i = 0; i < cell.count; ++i) {
        // Seen in both views: no longer leaving.
        if (set_->ClearFlag(cell.originX[i], cell.originY[i]) == 0) continue;
        if (entered < enteringRoom) {
          enteringX[entered] = cell.originX[i];
          enteringY[entered] = cell.originY[i];
          ++entered;
        }
      }
    }
  if (enteringCount) *enteringCount = entered;
  const int32_t left = set_->GetFlagged(leavingX, leavingY, leavingRoom);
  if (leavingCount) *leavingCount = left;
}
