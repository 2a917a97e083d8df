#pragma once
// The press of a slot: where the left button went down and the small square
// around it that the pointer must leave before a drag starts. Shared by the
// item, skill and spell slots and the items lying on the map.
#include <algorithm>
#include <cstdint>

#include "core/Geometry.h"

struct SlotPress {
  // The pointer must move this far from the press point to start a drag.
  static constexpr int32_t kDragSlack = 3;

  // The threshold square is the point +- 3 pixels clipped to the bounds.
  void Press(int32_t v, int32_t h, const Rect& bounds) {
    pressed = 1;
    at = Point{v, h};
    threshold = Rect{std::max(v - kDragSlack, bounds.top), std::max(h - kDragSlack, bounds.left),
                     std::min(v + kDragSlack, bounds.bottom), std::min(h + kDragSlack, bounds.right)};
  }
  bool IsOutside(int32_t v, int32_t h) const {
    return v < threshold.top || v >= threshold.bottom || h < threshold.left || h >= threshold.right;
  }
  // The pointer moved: true, and the press over, once it left the square
  // around a press (the drag starts then).
  bool LeavesSquare(int32_t v, int32_t h) {
    if (!pressed || !IsOutside(v, h)) return false;
    pressed = 0;
    return true;
  }
  // The button released: true when that ended a press.
  bool Release() {
    if (!pressed) return false;
    pressed = 0;
    return true;
  }
  static bool Inside(const Rect& bounds, int32_t v, int32_t h) {
    return v >= bounds.top && v < bounds.bottom && h >= bounds.left && h < bounds.right;
  }

  uint8_t pressed = 0;
  Point at{};
  Rect threshold{};
};
