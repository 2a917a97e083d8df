#pragma once
// The containment test of the information window's pages: a point lies in
// a rectangle when left <= x < right and top <= y < bottom.
#include <cstdint>

#include "core/Geometry.h"

inline bool InfoRectHolds(const Rect& r, int32_t v, int32_t h) {
  return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}
