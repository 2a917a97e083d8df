// The ground surface's cache: the wrap-around mapping, cell drawing, rebuild
// and the one-cell shifts.
#include "world/GroundLayer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/General2.h"
#include "display/DirectDrawCanvas.h"
#include "world/MapTileImageLib.h"

namespace {

// Two empty rectangles count as the same cells, whatever their corners.
bool GroundSameCells(const Rect& a, const Rect& b) { return (a.IsEmpty() && b.IsEmpty()) || a == b; }

// An origin on a surface of this size: the origin is kept below the size, so
// only a surface that has shrunk since pays for the division.
int32_t GroundWithin(int32_t origin, int32_t size) { return origin < size ? origin : origin % size; }

// A diamond's row (at most 56 pixels) in fixed-size moves, the last one
// overlapping the one before, rather than a library call per row.
void GroundCopyRow(uint16_t* dest, const uint16_t* from, int32_t n) {
  // Rows of 16 or more are copied in 16-pixel moves with an overlapping tail, so 40 pixels copy
  // 0..15, 16..31, then 24..39. Rows of 8 to 15 and of 4 to 7 take two overlapping moves, fewer
  // than 4 take one plain copy, and a negative count copies nothing.
  if (n >= 16) {
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) std::memcpy(dest + i, from + i, 32);
    if (i < n) std::memcpy(dest + n - 16, from + n - 16, 32);
  } else if (n >= 8) {
    std::memcpy(dest, from, 16);
    std::memcpy(dest + n - 8, from + n - 8, 16);
  } else if (n >= 4) {
    std::memcpy(dest, from, 8);
    std::memcpy(dest + n - 4, from + n - 4, 8);
  } else {
    std::memcpy(dest, from, static_cast<size_t>(std::max(n, 0)) * sizeof(uint16_t));
  }
}

// The shift tables below are written for this view size only.
constexpr int32_t kGroundShiftViewSize = 24;

}  // namespace

GroundLayer::GroundLayer(const MapGeometry& geometry, FloorSource floor, TileSource tiles, TileView view)
    : geometry_(geometry), floor_(std::move(floor)), tiles_(std::move(tiles)), view_(std::move(view)) {}

// A new surface starts with its origin at 0, 0.
void GroundLayer::SetSurface(Canvas* surface) {
  surface_ = surface;
  originV_ = 0;
  originH_ = 0;
}

// No surface, or reversed bounds, counts as size 0.
int32_t GroundLayer::SurfaceWidth() const { return surface_ ? std::max(surface_->BoundsRect()->Width(), 0) : 0; }

int32_t GroundLayer::SurfaceHeight() const { return surface_ ? std::max(surface_->BoundsRect()->Height(), 0) : 0; }

// Splits a view rectangle into at most four pieces at the wrap edges. With width 100 and originH
// 30 the split falls at column 70, so view columns 60..80 become 60..70 from surface 90..100 and
// 70..80 from surface 0..10. pieces must hold kMaxPieces entries; a view off the surface gives 0
// pieces.
int32_t GroundLayer::Pieces(const Rect& view, Piece* pieces) const {
  const int32_t width = SurfaceWidth(), height = SurfaceHeight();
  Rect r;
  if (!IntersectRect(view, Rect{0, 0, height, width}, &r)) return 0;
  // View columns from splitH on (rows from splitV on) have wrapped to the
  // surface's start.
  const int32_t originH = GroundWithin(originH_, width), originV = GroundWithin(originV_, height);
  const int32_t splitH = width - originH, splitV = height - originV;
  const int32_t lefts[2] = {r.left, std::max(r.left, splitH)};
  const int32_t rights[2] = {std::min(r.right, splitH), r.right};
  const int32_t tops[2] = {r.top, std::max(r.top, splitV)};
  const int32_t bottoms[2] = {std::min(r.bottom, splitV), r.bottom};
  int32_t count = 0;
  for (int32_t i = 0; i < 2; ++i) {
    if (tops[i] >= bottoms[i]) continue;
    const int32_t dv = i == 0 ? originV : originV - height;
    for (int32_t j = 0; j < 2; ++j) {
      if (lefts[j] >= rights[j]) continue;
      const int32_t dh = j == 0 ? originH : originH - width;
      Piece& p = pieces[count++];
      p.view = Rect{tops[i], lefts[j], bottoms[i], rights[j]};
      p.surface = Rect{tops[i] + dv, lefts[j] + dh, bottoms[i] + dv, rights[j] + dh};
    }
  }
  return count;
}

Point GroundLayer::SurfacePoint(Point view) const {
  const int32_t width = SurfaceWidth(), height = SurfaceHeight();
  // On an empty surface the point comes back unchanged.
  if (width == 0 || height == 0) return view;
  const int32_t v = view.v + GroundWithin(originV_, height), h = view.h + GroundWithin(originH_, width);
  // One subtraction wraps a point inside the view: width 100, originH 30 and h 80 give 110, then
  // 10.
  return Point{v >= height ? v - height : v, h >= width ? h - width : h};
}

// Each piece is copied from its wrapped place on the surface to its place in the view.
void GroundLayer::CopyTo(Canvas& dest, const Rect& view) const {
  if (!surface_) return;
  Piece pieces[kMaxPieces];
  const int32_t count = Pieces(view, pieces);
  for (int32_t i = 0; i < count; ++i) dest.CopyBits(surface_, &pieces[i].surface, &pieces[i].view, 0);
}

void GroundLayer::DrawCell(int32_t x, int32_t y) {
  // Counted before any test, so rejected cells are counted too.
  ++cellDraws_;
  if (!surface_) return;
  const Cell cell{x, y};
  // Cells outside the map, or with no floor source, get tile 0.
  const uint16_t tile = geometry_.IsInsideMap(cell) && floor_ ? floor_(x, y) : 0;
  const Rect box = geometry_.GetCellRect(cell);
  const int32_t width = SurfaceWidth(), height = SurfaceHeight();
  Rect clip;
  surface_->GetClipRectOnSurface(&clip);
  // Box, clip and surface met in place: a rebuild rejects most of its cells
  // here.
  const Rect r{std::max({box.top, clip.top, 0}), std::max({box.left, clip.left, 0}),
               std::min({box.bottom, clip.bottom, height}), std::min({box.right, clip.right, width})};
  if (r.IsEmpty()) return;
  // Tile numbers are one-based, so tile t is image t - 1. A direct view of the image's pixels is
  // used when the view gives one. Otherwise the tile source decodes into scratch, and tile 0 or a
  // missing source gives zeros.
  const uint16_t* pixels = tile != 0 && view_ ? view_(static_cast<uint16_t>(tile - 1)) : nullptr;
  uint16_t scratch[MapTileImageLib::kTilePixels];
  if (!pixels) {
    if (tile == 0 || !tiles_)
      std::fill_n(scratch, MapTileImageLib::kTilePixels, uint16_t{0});
    else
      tiles_(static_cast<uint16_t>(tile - 1), scratch);
    pixels = scratch;
  }
  int32_t pitch = 0;
  uint16_t* base = surface_->GetPixels(&pitch);
  if (!base) return;
  // A cell across a wrap edge is drawn piece by piece; most cells lie on one
  // side of each wrap edge and are placed straight from the origin.
  const int32_t originH = GroundWithin(originH_, width), originV = GroundWithin(originV_, height);
  const int32_t splitH = width - originH, splitV = height - originV;
  // True when the visible part of the cell lies wholly on one side of both wrap edges.
  const bool oneSide = (r.right <= splitH || r.left >= splitH) && (r.bottom <= splitV || r.top >= splitV);
  // The side of the split that r starts on picks the shift: before the split it is the origin,
  // after it the origin less the size.
  const int32_t dv = r.top < splitV ? originV : originV - height;
  const int32_t dh = r.left < splitH ? originH : originH - width;
  // The fast path needs a cell uncut by clip or surface and clear of both wrap edges.
  if (oneSide && r == box) {
    // The whole diamond: no row needs clipping.
    uint8_t* row = reinterpret_cast<uint8_t*>(base) + static_cast<ptrdiff_t>(box.top + dv) * pitch;
    const int32_t left = box.left + dh;
    const uint16_t* from = pixels;
    // The tile's pixels are packed row after row, each RowWidth[line] wide and starting
    // RowLeft[line] in from the box's left.
    for (int32_t line = 0; line < MapTileImageLib::kRows; ++line, row += pitch) {
      const int32_t rowWidth = MapTileImageLib::RowWidth[line];
      GroundCopyRow(reinterpret_cast<uint16_t*>(row) + left + MapTileImageLib::RowLeft[line], from, rowWidth);
      from += rowWidth;
    }
    // Both drawing paths unlock the surface after GetPixels.
    surface_->Unlock();
    return;
  }
  // The diamond's rows within part (view pixels), moved by (dv, dh) onto the
  // surface.
  const auto drawPart = [&](const Rect& part, int32_t partDv, int32_t partDh) {
    // Rows above the part are skipped, but their widths are summed to find where the first drawn
    // row starts in the packed pixels.
    const int32_t first = std::max(part.top - box.top, 0),
                  last = std::min(part.bottom - box.top, MapTileImageLib::kRows);
    int32_t offset = 0;
    for (int32_t row = 0; row < first; ++row) offset += MapTileImageLib::RowWidth[row];
    for (int32_t row = first; row < last; ++row) {
      const int32_t rowWidth = MapTileImageLib::RowWidth[row];
      const int32_t y0 = box.top + row;
      const int32_t x0 = box.left + MapTileImageLib::RowLeft[row];
      // Each row is clipped to the part, and the source moves on by as many pixels as the row lost
      // on the left.
      const int32_t from = std::max(x0, part.left);
      const int32_t to = std::min(x0 + rowWidth, part.right);
      if (from < to) {
        uint16_t* dest =
            reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(base) + static_cast<size_t>(y0 + partDv) * pitch);
        std::memcpy(dest + from + partDh, pixels + offset + (from - x0),
                    static_cast<size_t>(to - from) * sizeof(uint16_t));
      }
      offset += rowWidth;
    }
  };
  if (oneSide) {
    drawPart(r, dv, dh);
  } else {
    // A cell across a wrap edge is split like a view, and each piece's surface-minus-view offset
    // is its shift.
    Piece pieces[kMaxPieces];
    const int32_t count = Pieces(r, pieces);
    for (int32_t i = 0; i < count; ++i)
      drawPart(pieces[i].view, pieces[i].surface.top - pieces[i].view.top,
               pieces[i].surface.left - pieces[i].view.left);
  }
  surface_->Unlock();
}

void GroundLayer::ShiftPicture(int32_t h, int32_t v) {
  const int32_t width = SurfaceWidth(), height = SurfaceHeight();
  if (width == 0 || height == 0) return;
  // A move at least as large as the surface leaves that direction alone.
  if (std::abs(h) < width) originH_ = ((originH_ - h) % width + width) % width;
  if (std::abs(v) < height) originV_ = ((originV_ - v) % height + height) % height;
}

void GroundLayer::DrawAll(const Rect& cells) {
  // cells is half-open, so its bottom row and right column are not drawn.
  for (int32_t y = cells.top; y < cells.bottom; ++y)
    for (int32_t x = cells.left; x < cells.right; ++x) DrawCell(x, y);
}

void GroundLayer::Remember(const Rect& cells, const Cell* player) {
  cached_ = cells;
  // Having no player is remembered as such, and Update reads a player who appears later as a move.
  hasLastPlayer_ = player != nullptr;
  if (player) lastPlayer_ = *player;
}

void GroundLayer::Rebuild(const Rect& cells, const Cell* player) {
  fullRedraw_ = false;
  // The rebuild covers 12 cells past the top and left edges of cells and 11 past the bottom and
  // right, inclusive. DrawCell drops whatever falls off the surface.
  for (int32_t y = cells.top - 12; y <= cells.bottom + 11; ++y)
    for (int32_t x = cells.left - 12; x <= cells.right + 11; ++x) DrawCell(x, y);
  // Only a rebuild marks the picture valid for Refresh's border path.
  valid_ = true;
  dirty_ = false;
  Remember(cells, player);
}

int32_t GroundLayer::Update(const Rect& cells, const Cell* player) {
  // A player that appeared, vanished or changed cell counts as moved.
  const bool movedPlayer = player ? (!hasLastPlayer_ || !(lastPlayer_ == *player)) : hasLastPlayer_;
  bool change = true;
  bool shifted = false;
  if (!fullRedraw_) {
    // Any incremental update makes a later border Refresh rebuild.
    valid_ = false;
    change = shiftVeto_ || !GroundSameCells(cached_, cells) || movedPlayer;
    // With nothing changed and nothing dirty the answer is 0, and nothing is remembered.
    if (!change && !dirty_) return 0;
    // Shifting needs the 24 by 24 view that the diagonal tables are written for.
    const bool shiftable =
        geometry_.viewWidth == kGroundShiftViewSize && geometry_.viewHeight == kGroundShiftViewSize;
    if (!shiftVeto_ && !dirty_ && shiftable) {
      const int32_t T = cells.top, L = cells.left;
      int32_t dx = 0, dy = 0;
      // -1 when the view's left edge moved one cell left, 1 when its right edge moved one cell
      // right, else 0.
      auto horizontal = [&] { return cells.left == cached_.left - 1 ? -1 : cells.right == cached_.right + 1 ? 1 : 0; };
      // A top move is tested before a bottom move, so a view that grew both ways counts as moving
      // up.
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
        // One cell moves the picture 28 pixels across and 14 down. dx 1, dy 0 shifts it by h -28,
        // v -14, and dx 0, dy -1 by h -28, v 14.
        ShiftPicture(-28 * (dx - dy), -14 * (dx + dy));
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
        // Each direction redraws the diagonals named in its branch; the last branch is dx -1, dy
        // 0.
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
    // A veto holds for one update only.
    shiftVeto_ = false;
  }
  // A shift stands in for a full draw. Without one, any change, a forced redraw or a dirty mark
  // draws every cell of the view.
  if (fullRedraw_ || (change && !shifted) || dirty_) {
    DrawAll(cells);
    dirty_ = false;
  }
  fullRedraw_ = false;
  Remember(cells, player);
  return 1;
}

bool GroundLayer::Refresh(const Rect& drawRect, bool midStep, const Cell* player) {
  // Mid-step frames keep the picture unless a full redraw or a dirty mark is waiting.
  if (!fullRedraw_ && midStep && !dirty_) return false;
  // A view strictly inside the map is kept up incrementally. A view touching the map's edge goes
  // down the rebuild path.
  const bool inner = drawRect.top > 0 && drawRect.left > 0 && drawRect.bottom < geometry_.mapHeight &&
                     drawRect.right < geometry_.mapWidth;
  // Update's 1 also counts a shift that drew only the new diagonals.
  if (inner) return Update(drawRect, player) != 0;
  bool stillValid = !fullRedraw_;
  // A rebuild request is consumed by this call.
  if (rebuildRequest_) {
    rebuildRequest_ = false;
    stillValid = false;
  }
  // The picture is reused only for the same player cell and view, a picture still valid from the
  // last rebuild, and no dirty mark. A view with no player always rebuilds.
  stillValid = stillValid && player && hasLastPlayer_ && lastPlayer_ == *player && valid_ &&
               GroundSameCells(cached_, drawRect) && !dirty_;
  if (stillValid) return false;
  Rebuild(drawRect, player);
  return true;
}
