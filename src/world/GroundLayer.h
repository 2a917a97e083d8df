#pragma once
// The map view's ground surface: a canvas that caches the floor tiles of the
// cells around the view. The surface wraps around: it holds the view's
// picture turned by an origin, so a one-cell move of the view only moves the
// origin and draws the cells that came into view; anything else rebuilds.
// Whoever draws onto or reads the surface goes through the layer's mapping
// from view pixels to surface pixels. It draws into a plain Canvas and needs
// no pane tree, so the drawing tests and the frame benchmark use it directly.
#include <cstdint>
#include <functional>

#include "core/Geometry.h"
#include "world/MapGeometry.h"

class Canvas;

class GroundLayer {
 public:
  // The floor number of a cell inside the map (0: none).
  using FloorSource = std::function<uint16_t(int32_t x, int32_t y)>;
  // Fills 784 pixels (the packed diamond) for a store index (floor - 1).
  using TileSource = std::function<void(uint16_t index, uint16_t* dest)>;
  // The same 784 pixels in place, read before the next call; null sends the
  // cell to the TileSource. A source that keeps its tiles saves a copy of
  // every cell drawn.
  using TileView = std::function<const uint16_t*(uint16_t index)>;

  GroundLayer(const MapGeometry& geometry, FloorSource floor, TileSource tiles, TileView view = nullptr);

  // A new surface starts unturned.
  void SetSurface(Canvas* surface);
  Canvas* Surface() const { return surface_; }

  // A rectangle of the view's pixels and the surface rectangle holding them.
  struct Piece {
    Rect surface;
    Rect view;
  };
  static constexpr int32_t kMaxPieces = 4;
  // The pieces that hold a rectangle of view pixels, clipped to the
  // surface's size: up to four where it crosses the wrap edges. Answers the
  // count.
  int32_t Pieces(const Rect& view, Piece* pieces) const;
  // The surface pixel that holds a view pixel inside the surface's size.
  Point SurfacePoint(Point view) const;
  // Copies a rectangle of view pixels to the same place on dest.
  void CopyTo(Canvas& dest, const Rect& view) const;

  // One cell into the surface: its floor tile, or transparent pixels for no
  // tile and for cells outside the map.
  void DrawCell(int32_t x, int32_t y);
  // The ground part of a paint for the drawing rectangle (cells). midStep:
  // the player is in the middle of a step. player: the player's cell, null
  // without a player. True when the ground was rebuilt or changed.
  bool Refresh(const Rect& drawRect, bool midStep, const Cell* player);
  // 0 when nothing had to change, 1 otherwise; shifts the picture for a
  // one-cell move of a 24 x 24 view.
  int32_t Update(const Rect& cells, const Cell* player);
  // Every cell from (left - 12, top - 12) to (right + 11, bottom + 11).
  void Rebuild(const Rect& cells, const Cell* player);

  // Flags other parts set.
  void RequestFullRedraw() { fullRedraw_ = true; }
  bool IsFullRedrawPending() const { return fullRedraw_; }
  void MarkDirty() { dirty_ = true; }
  bool IsDirty() const { return dirty_; }
  bool IsValid() const { return valid_; }
  // Set by a new map view and by the map-size and player-position handlers.
  void RequestRebuild() { rebuildRequest_ = true; }
  void VetoShift() { shiftVeto_ = true; }
  const Rect& CachedCells() const { return cached_; }

  // Calls of DrawCell since the last reset (tests and benchmark).
  int32_t CellDraws() const { return cellDraws_; }
  void ResetCellDraws() { cellDraws_ = 0; }

 private:
  // Moves the picture by (h, v) by moving the origin; the pixels that come
  // in show what went out on the other side until they are drawn.
  void ShiftPicture(int32_t h, int32_t v);
  // The surface's size (0 without a surface).
  int32_t SurfaceWidth() const;
  int32_t SurfaceHeight() const;
  void DrawAll(const Rect& cells);
  void Remember(const Rect& cells, const Cell* player);

  const MapGeometry& geometry_;
  FloorSource floor_;
  TileSource tiles_;
  TileView view_;
  Canvas* surface_ = nullptr;
  // The surface pixel of view pixel (0, 0); view pixel (v, h) lies at
  // ((v + originV_) mod height, (h + originH_) mod width).
  int32_t originV_ = 0;
  int32_t originH_ = 0;
  bool fullRedraw_ = false;
  bool valid_ = false;
  bool dirty_ = true;
  bool rebuildRequest_ = true;
  bool shiftVeto_ = true;
  Rect cached_{-1, -1, -1, -1};
  Cell lastPlayer_{-1, -1};
  bool hasLastPlayer_ = false;
  int32_t cellDraws_ = 0;
};
