#pragma once
#include <cstdint>

// The plane's shared vocabulary: rectangles and points in screen pixels,
// used from the event handlers up to the panes.

// Rectangles are top, left, bottom, right; bottom and right are exclusive.
struct Rect {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;

  bool IsEmpty() const { return bottom <= top || right <= left; }
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

// Stored points keep the vertical coordinate first.
struct Point {
  int32_t v = 0;
  int32_t h = 0;
  bool operator==(const Point&) const = default;
};
