#include "core/General2.h"

#include <algorithm>

int32_t IntersectRect(const Rect& a, const Rect& b, Rect* out) {
  Rect r;
  if (!a.IsEmpty() && !b.IsEmpty()) {
    r.top = std::max(a.top, b.top);
    r.left = std::max(a.left, b.left);
    r.bottom = std::min(a.bottom, b.bottom);
    r.right = std::min(a.right, b.right);
  }
  bool overlap = r.bottom > r.top && r.right > r.left;
  if (!overlap) r = Rect{};
  if (out) *out = r;
  return overlap ? 1 : 0;
}

void InsetRect(Rect* rect, int32_t h, int32_t v) {
  if (!rect) return;
  // Computed wide so that extreme insets cannot overflow.
  int64_t left = int64_t{rect->left} + h, right = int64_t{rect->right} - h;
  int64_t top = int64_t{rect->top} + v, bottom = int64_t{rect->bottom} - v;
  if (left > right) left = right = (left + right) / 2;
  if (top > bottom) top = bottom = (top + bottom) / 2;
  auto clamp = [](int64_t x) { return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)); };
  rect->left = clamp(left);
  rect->right = clamp(right);
  rect->top = clamp(top);
  rect->bottom = clamp(bottom);
}
