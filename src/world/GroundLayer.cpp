// The ground surface's cache: cell drawing, rebuild and the one-cell shifts.
#include "world/GroundLayer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/General2.h"
#include "display/DirectDrawCanvas.h"
#include "world/MapTileImageLib.h"

namespace {

bool GroundSameCells(const Rect& a, const Rect& b) { return (a.IsEmpty() && b.IsEmpty()) || a == b; }

// The shift tables below are written for this view size only.
constexpr int32_t kGroundShiftViewSize = 24;

}  // namespace

GroundLayer::GroundLayer(const MapGeometry& geometry, FloorSource floor, TileSource tiles)
    : geometry_(geometry), floor_(std::move(floor)), tiles_(std::move(tiles)) {}

void GroundLayer::DrawCell(int32_t x, int32_t y) {
  ++cellDraws_;
  if (!surface_) return;
  const Cell cell{x, y};
  const uint16_t tile = geometry_.IsInsideMap(cell) && floor_ ? floor_(x, y) : 0;
  const Rect box = geometry_.GetCellRect(cell);
  Rect clip;
  surface_->GetClipRectOnSurface(&clip);
  Rect r;
  IntersectRect(box, clip, &r);
  if (r.IsEmpty()) return;
  uint16_t pixels[MapTileImageLib::kTilePixels];
  if (tile == 0 || !tiles_)
    std::fill_n(pixels, MapTileImageLib::kTilePixels, uint16_t{0});
  else
    tiles_(static_cast<uint16_t>(tile - 1), pixels);
  int32_t pitch = 0;
  uint16_t* base = surface_->GetPixels(&pitch);
  if (!base) return;
  int32_t offset = 0;
  for (int32_t row = 0; row < MapTileImageLib::kRows; ++row) {
    const int32_t width = MapTileImageLib::RowWidth[row];
    const int32_t y0 = box.top + row;
    const int32_t x0 = box.left + MapTileImageLib::RowLeft[row];
    const int32_t from = std::max(x0, r.left);
    const int32_t to = std::min(x0 + width, r.right);
    if (y0 >= r.top && y0 < r.bottom && from < to) {
      uint16_t* dest = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(base) + static_cast<size_t>(y0) * pitch);
      std::memcpy(dest + from, pixels + offset + (from - x0), static_cast<size_t>(to - from) * sizeof(uint16_t));
    }
    offset += width;
  }
  surface_->Unlock();
}

void GroundLayer::ShiftPixels(int32_t h, int32_t v) {
  if (!surface_ || (h == 0 && v == 0)) return;
  Rect bounds;
  surface_->GetBounds(&bounds);
  const int32_t width = bounds.Width();
  const int32_t height = bounds.Height();
  int32_t pitch = 0;
  uint8_t* base = reinterpret_cast<uint8_t*>(surface_->GetPixels(&pitch));
  if (!base || width <= 0 || height <= 0) {
    surface_->Unlock();
    return;
  }
  // One pass: each row is written once from its source row. Rows are walked
  // away from the direction of the move, so a source row is always read
  // before it is overwritten. A move at least as large as the surface leaves
  // that direction alone; pixels vacated by the move keep what the source
  // row had there.
  if (std::abs(v) >= height) v = 0;
  if (std::abs(h) >= width) h = 0;
  if (h == 0 && v == 0) {
    surface_->Unlock();
    return;
  }
  const int32_t kept = width - std::abs(h);
  const int32_t vacated = std::abs(h);
  const int32_t keptTo = std::max(h, 0), keptFrom = std::max(-h, 0);
  const int32_t vacatedAt = h > 0 ? 0 : kept;
  const auto shiftRow = [&](int32_t y) {
    const int32_t sourceY = y - v;
    uint16_t* dest = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(y) * pitch);
    if (sourceY < 0 || sourceY >= height) {
      // A row the vertical move vacates only moves along itself.
      if (h != 0) std::memmove(dest + keptTo, dest + keptFrom, static_cast<size_t>(kept) * sizeof(uint16_t));
      return;
    }
    const uint16_t* source = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(sourceY) * pitch);
    if (sourceY == y) {
      std::memmove(dest + keptTo, source + keptFrom, static_cast<size_t>(kept) * sizeof(uint16_t));
      return;
    }
    std::memcpy(dest + keptTo, source + keptFrom, static_cast<size_t>(kept) * sizeof(uint16_t));
    if (vacated > 0)
      std::memcpy(dest + vacatedAt, source + vacatedAt, static_cast<size_t>(vacated) * sizeof(uint16_t));
  };
  if (v > 0) {
    for (int32_t y = height - 1; y >= 0; --y) shiftRow(y);
  } else {
    for (int32_t y = 0; y < height; ++y) shiftRow(y);
  }
  surface_->Unlock();
}

void GroundLayer::DrawAll(const Rect& cells) {
  for (int32_t y = cells.top; y < cells.bottom; ++y)
    for (int32_t x = cells.left; x < cells.right; ++x) DrawCell(x, y);
}

void GroundLayer::Remember(const Rect& cells, const Cell* player) {
  cached_ = cells;
  hasLastPlayer_ = player != nullptr;
  if (player) lastPlayer_ = *player;
}

void GroundLayer::Rebuild(const Rect& cells, const Cell* player) {
  fullRedraw_ = false;
  for (int32_t y = cells.top - 12; y <= cells.bottom + 11; ++y)
    for (int32_t x = cells.left - 12; x <= cells.right + 11; ++x) DrawCell(x, y);
  valid_ = true;
  dirty_ = false;
  Remember(cells, player);
}

int32_t GroundLayer::Update(const Rect& cells, const Cell* player) {
  const bool movedPlayer = player ? (!hasLastPlayer_ || !(lastPlayer_ == *player)) : hasLastPlayer_;
  bool change = true;
  bool shifted = false;
  if (!fullRedraw_) {
    valid_ = false;
    change = shiftVeto_ || !GroundSameCells(cached_, cells) || movedPlayer;
    if (!change && !dirty_) return 0;
    const bool shiftable =
        geometry_.viewWidth == kGroundShiftViewSize && geometry_.viewHeight == kGroundShiftViewSize;
    if (!shiftVeto_ && !dirty_ && shiftable) {
      const int32_t T = cells.top, L = cells.left;
      int32_t dx = 0, dy = 0;
      auto horizontal = [&] { return cells.left == cached_.left - 1 ? -1 : cells.right == cached_.right + 1 ? 1 : 0; };
      if (cells.top == cached_.top - 1) {
        dy = -1;
        dx = horizontal();
      } else if (cells.bottom == cached_.bottom + 1) {
        dy = 1;
        dx = horizontal();
      } else {
        dx = horizontal();
      }
      if (dx != 0 || dy != 0) {
        shifted = true;
        ShiftPixels(-28 * (dx - dy), -14 * (dx + dy));
        // The diagonals that entered the view along its leading edges.
        auto upLeft = [&](int32_t k) {  // (L + i, T + k - i), i = 0 .. k
          for (int32_t i = 0; i <= k; ++i) DrawCell(L + i, T + k - i);
        };
        auto topRight = [&](int32_t k) {  // (L + k + i, T + i), i = 0 .. 23 - k
          for (int32_t i = 0; i <= 23 - k; ++i) DrawCell(L + k + i, T + i);
        };
        auto bottomLeft = [&](int32_t k) {  // (L + i, T + k + i)
          for (int32_t i = 0; i <= 23 - k; ++i) DrawCell(L + i, T + k + i);
        };
        auto bottomRight = [&](int32_t k) {  // (L + k + i, T + 23 - i)
          for (int32_t i = 0; i <= 23 - k; ++i) DrawCell(L + k + i, T + 23 - i);
        };
        if (dx == -1 && dy == -1) {
          for (int32_t k : {10, 11, 12}) upLeft(k);
        } else if (dx == 1 && dy == -1) {
          for (int32_t k : {11, 12, 13}) topRight(k);
        } else if (dx == 0 && dy == -1) {
          for (int32_t k : {10, 11}) upLeft(k);
          for (int32_t k : {12, 13}) topRight(k);
        } else if (dx == -1 && dy == 1) {
          for (int32_t k : {11, 12, 13}) bottomLeft(k);
        } else if (dx == 1 && dy == 1) {
          for (int32_t k : {11, 12, 13}) bottomRight(k);
        } else if (dx == 0 && dy == 1) {
          for (int32_t k : {12, 13}) {
            bottomLeft(k);
            bottomRight(k);
          }
        } else if (dx == 1 && dy == 0) {
          for (int32_t k : {12, 13}) {
            topRight(k);
            bottomRight(k);
          }
        } else {
          for (int32_t k : {10, 11}) upLeft(k);
          for (int32_t k : {12, 13}) bottomLeft(k);
        }
      }
    }
    shiftVeto_ = false;
  }
  if (fullRedraw_ || (change && !shifted) || dirty_) {
    DrawAll(cells);
    dirty_ = false;
  }
  fullRedraw_ = false;
  Remember(cells, player);
  return 1;
}

bool GroundLayer::Refresh(const Rect& drawRect, bool midStep, const Cell* player) {
  if (!fullRedraw_ && midStep && !dirty_) return false;
  const bool inner = drawRect.top > 0 && drawRect.left > 0 && drawRect.bottom < geometry_.mapHeight &&
                     drawRect.right < geometry_.mapWidth;
  if (inner) return Update(drawRect, player) != 0;
  bool stillValid = !fullRedraw_;
  if (rebuildRequest_) {
    rebuildRequest_ = false;
    stillValid = false;
  }
  stillValid = stillValid && player && hasLastPlayer_ && lastPlayer_ == *player && valid_ &&
               GroundSameCells(cached_, drawRect) && !dirty_;
  if (stillValid) return false;
  Rebuild(drawRect, player);
  return true;
}
