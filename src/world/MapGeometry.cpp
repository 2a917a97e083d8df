// Cell and canvas geometry of the isometric map.
#include "world/MapGeometry.h"

#include <algorithm>

namespace {

struct DirectionEntry {
  Cell delta;
  uint8_t sideBit;
  uint8_t oppositeSideBit;
};

// Rows follow the direction numbers. A direction's opposite side bit is the side bit of the
// direction two steps on: up has 1 and 4, and 4 is down's bit.
constexpr DirectionEntry kDirections[kDirectionCount] = {
    {{0, -1}, 1, 4},
    {{1, 0}, 2, 8},
    {{0, 1}, 4, 1},
    {{-1, 0}, 8, 2},
};

}  // namespace

bool DirectionDelta(Cell& delta, uint8_t direction) {
  if (direction >= kDirectionCount) return false;
  delta = kDirections[direction].delta;
  return true;
}

uint8_t OppositeDirection(uint8_t direction) {
  // Adding 2 modulo 4 pairs 0 with 2 and 1 with 3.
  return direction < kDirectionCount ? static_cast<uint8_t>((direction + 2) % kDirectionCount) : uint8_t{2};
}

uint8_t DirectionSideBit(uint8_t direction) {
  return direction < kDirectionCount ? kDirections[direction].sideBit : 0;
}

uint8_t OppositeSideBit(uint8_t direction) {
  return direction < kDirectionCount ? kDirections[direction].oppositeSideBit : 0;
}

// Example: delta {1, 0} gives {v 14, h 28}, and delta {1, 1} gives {v 28, h 0}.
Point CellDeltaToPixels(Cell cell) { return Point{14 * (cell.x + cell.y), 28 * (cell.x - cell.y)}; }

Point MapGeometry::CellToPanePoint(Cell cell) const {
  const int32_t dx = cell.x - origin.x;
  const int32_t dy = cell.y - origin.y;
  // Example: for the origin cell with viewWidth 24, v = (0 - 24) * 7 + 42 = -126 and h = (0 + 24)
  // * 14 + 28 = 364.
  return Point{((dx + dy) * 2 - viewWidth) * 7 + 42, ((dx - dy) * 2 + viewWidth) * 14 + 28};
}

// Inverts CellToPanePoint. Example: point {-126, 364} with viewWidth 24 gives a = -168 / 14 = -12
// and b = 350 / 28 = 12 (12.5 truncated), then u = 0 and v = 0, which is the origin cell.
Cell MapGeometry::PanePointToCell(Point point) const {
  // C++ division truncates toward zero, which is the rule.
  const int32_t a = (point.v - 42) / 14;
  const int32_t b = (point.h - 14) / 28;
  const int32_t u = (2 * a + viewWidth) / 2;
  const int32_t v = (2 * b - viewWidth) / 2;
  return Cell{(u + v) / 2 + origin.x, (u - v) / 2 + origin.y};
}

bool MapGeometry::IsInsideMap(Cell cell) const {
  return cell.x >= 0 && cell.x < mapWidth && cell.y >= 0 && cell.y < mapHeight;
}

Rect MapGeometry::GetCellRect(Cell cell) const {
  const Point p = CellToPanePoint(cell);
  // A 56-pixel-wide, 27-row box that hangs below the diamond's top corner and is centred on it.
  return Rect{p.v, p.h - 28, p.v + 27, p.h + 28};
}

Rect MapGeometry::GetVisibleCellRect() const {
  // Rows come from y and columns from x; the lower edges are clamped at 0 and the upper edges at
  // the map size.
  return Rect{std::max(0, origin.y), std::max(0, origin.x), std::min(mapHeight, origin.y + viewHeight),
              std::min(mapWidth, origin.x + viewWidth)};
}

Rect MapGeometry::GetViewRect() const {
  return Rect{origin.y - 2, origin.x - 2, origin.y + viewHeight + 2, origin.x + viewWidth + 2};
}
