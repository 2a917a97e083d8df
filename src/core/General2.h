#pragma once
#include <cstdint>

#include "core/Geometry.h"

// 1 and the overlap in out when a and b overlap; else 0 and out zeroed.
// out may be null.
int32_t IntersectRect(const Rect& a, const Rect& b, Rect* out);

// Moves left and right inward by h, top and bottom by v (negative grows).
// Sides that cross meet at their middle.
void InsetRect(Rect* rect, int32_t h, int32_t v);
