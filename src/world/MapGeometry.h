#pragma once
#include <cstdint>

#include "core/Geometry.h"

// The isometric map's geometry: cells are 56 by 28 pixel diamonds, cell
// (x, y) at map pixel (28 (x - y), 14 (x + y)).
//
// Cells and canvas points are distinct types: a cell is {x, y}, a point keeps
// the vertical coordinate first ({v, h}), so the two orders cannot be mixed
// up silently.
struct Cell {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Cell&) const = default;
};

// Directions: 0 up (y - 1), 1 right (x + 1), 2 down (y + 1), 3 left (x - 1).
// A step in direction d is barred by the side bit of d on the cell it enters
// and by the opposite side bit on the cell it leaves.
constexpr uint8_t kDirectionCount = 4;

// Writes the cell delta of a direction into delta and answers true; for a
// value above 3 delta is left as it was and the answer is false.
bool DirectionDelta(Cell& delta, uint8_t direction);
// The direction back; a value above 3 gives 2.
uint8_t OppositeDirection(uint8_t direction);
// The side bits of a direction (1, 2, 4, 8 for up, right, down, left) and of
// its opposite; 0 for a value above 3.
uint8_t DirectionSideBit(uint8_t direction);
uint8_t OppositeSideBit(uint8_t direction);

// Map pixels of a cell, or pixel offset of a cell delta.
Point CellDeltaToPixels(Cell cell);

// The view's geometry: the view origin cell, the view size in cells and the
// size of the map it shows. The map view holds one and forwards its own
// operations to it.
class MapGeometry {
 public:
  static constexpr int32_t kDefaultViewSize = 24;

  Cell origin;
  int32_t viewWidth = kDefaultViewSize;
  int32_t viewHeight = kDefaultViewSize;
  int32_t mapWidth = 0;
  int32_t mapHeight = 0;

  // Canvas point of the cell's diamond top corner.
  Point CellToPanePoint(Cell cell) const;
  // The cell under a canvas point: a coarse pick on a 28 by 14 lattice, every
  // division truncating toward zero. It gives back the cell of a diamond's
  // centre for every cell whose centre lies in the map area of the canvas
  // (kMapClip); off the canvas, left of or above the origin, it can be one
  // cell off.
  Cell PanePointToCell(Point point) const;
  bool IsInsideMap(Cell cell) const;
  // The rectangle around the cell's canvas point: top = py, left = px - 28,
  // bottom = py + 27, right = px + 28.
  Rect GetCellRect(Cell cell) const;
  // The view's cells clamped to the map.
  Rect GetVisibleCellRect() const;
  // The view's cells with a margin of two, not clamped.
  Rect GetViewRect() const;

  // The map area of the view's canvas.
  static constexpr Rect kMapClip{28, 56, 336, 672};
};
