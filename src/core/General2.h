#pragma once
#include <algorithm>
#include <cstdint>

#include "core/Geometry.h"

// 1 and the overlap in out when a and b overlap; else 0 and out zeroed.
// out may be null. Inline: the map view clips every part of every object
// of every frame with it.
inline int32_t IntersectRect(const Rect& a, const Rect& b, Rect* out) {
  Rect r;
  if (!a.IsEmpty() && !b.IsEmpty()) {
    r.top = std::max(a.top, b.top);
    r.left = std::max(a.left, b.left);
    r.bottom = std::min(a.bottom, b.bottom);
    r.right = std::min(a.right, b.right);
  }
  const bool overlap = r.bottom > r.top && r.right > r.left;
  if (!overlap) r = Rect{};
  if (out) *out = r;
  return overlap ? 1 : 0;
}

// Moves left and right inward by h, top and bottom by v (negative grows).
// Sides that cross meet at their middle.
void InsetRect(Rect* rect, int32_t h, int32_t v);
