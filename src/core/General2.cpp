/*
 * Insets a rectangle in place, letting crossed sides meet and clamping each side to 32 bits.
 */
#include "core/General2.h"

#include <algorithm>

void InsetRect(Rect* rect, int32_t h, int32_t v) {
  if (!rect) return;
  // Computed wide so that extreme insets cannot overflow.
  int64_t left = int64_t{rect->left} + h, right = int64_t{rect->right} - h;
  int64_t top = int64_t{rect->top} + v, bottom = int64_t{rect->bottom} - v;
  // Example: left 10, right 20 and h 8 give 18 > 12, so both sides become 15.
  if (left > right) left = right = (left + right) / 2;
  if (top > bottom) top = bottom = (top + bottom) / 2;
  auto clamp = [](int64_t x) { return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)); };
  rect->left = clamp(left);
  rect->right = clamp(right);
  rect->top = clamp(top);
  rect->bottom = clamp(bottom);
}
