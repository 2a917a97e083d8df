// The map view's objects, rings and player passes drawn into a canvas.
#include "world/MapObjectPainter.h"

#include <algorithm>

#include "core/General2.h"
#include "display/DirectDrawCanvas.h"
#include "display/PixelTables.h"
#include "world/MapGeometry.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"

namespace mapdraw {

namespace {

struct RingOffset {
  int32_t a, b;
};
// Each pair is a row offset a and a column offset b. DrawRing mirrors every pair into four pixels,
// so the 13 pairs make 52 pixels.
constexpr RingOffset kRingOffsets[] = {{5, 6},   {5, 7},   {5, 8},   {5, 9},   {5, 10}, {6, 11}, {6, 12},
                                       {7, 13},  {7, 14},  {8, 15},  {8, 16},  {9, 17}, {10, 17}};

}  // namespace

// Each part rectangle is moved from pane coordinates into the destination by the pane's frame,
// clipped, then moved back to find the matching source rectangle.
void CopyObjectParts(Canvas& dest, const Rect& clip, ObjectPane& pane, int32_t mode) {
  Rect frame;
  pane.GetFrame(&frame);
  const int32_t parts = pane.GetPartCount();
  for (int32_t i = 0; i < parts; ++i) {
    Rect part;
    pane.GetPartRect(i, &part);
    const Rect moved{part.top + frame.top, part.left + frame.left, part.bottom + frame.top, part.right + frame.left};
    Rect to;
    IntersectRect(moved, clip, &to);
    // The result of IntersectRect is not used; an empty intersection skips the part.
    if (to.IsEmpty()) continue;
    const Rect from{to.top - frame.top, to.left - frame.left, to.bottom - frame.top, to.right - frame.left};
    dest.CopyBits(&pane, &from, &to, mode);
  }
}

// Unless partial, the rectangle grows by kObjectTrail cells to the right and downward, never past
// the map's width and height.
Rect ObjectRect(const Rect& drawRect, bool partial, int32_t mapWidth, int32_t mapHeight) {
  if (partial) return drawRect;
  Rect r = drawRect;
  r.right = std::min(mapWidth, r.right + kObjectTrail);
  r.bottom = std::min(mapHeight, r.bottom + kObjectTrail);
  return r;
}

void DrawRing(Canvas& dest, const MapGeometry& geometry, int32_t x, int32_t y, uint8_t colour) {
  const Point p = geometry.CellToPanePoint(Cell{x, y});
  // Returns before anything is locked when the canvas has no pixels or is read-only.
  if (!dest.HasPixels() || dest.IsReadOnly()) return;
  Rect bounds;
  dest.GetBounds(&bounds);
  // The clip and origin are looked up once for the ring's 52 pixels rather
  // than once a pixel; the pixels are locked only when one of them shows.
  Rect clip;
  dest.GetClipRectOnSurface(&clip);
  const Point origin = dest.GetOrigin();
  const uint16_t pixel = PaletteIndexToPixel(colour);
  uint8_t* base = nullptr;
  int32_t pitch = 0;
  // A pixel has to lie inside the canvas bounds and then, after adding the origin, inside the
  // surface clip.
  auto set = [&](int32_t v, int32_t h) {
    if (v < bounds.top || v >= bounds.bottom || h < bounds.left || h >= bounds.right) return;
    const int32_t sv = v + origin.v, sh = h + origin.h;
    if (sv < clip.top || sv >= clip.bottom || sh < clip.left || sh >= clip.right) return;
    if (!base) {
      base = reinterpret_cast<uint8_t*>(dest.GetPixels(&pitch));
      if (!base) return;
    }
    // 16-bit pixels, with pitch counted in bytes.
    reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(sv) * pitch)[sh] = pixel;
  };
  // Rows a and 26 - a are mirrored around row 13, and h - b and h + b around the corner's column.
  // Example: {5, 6} sets (v + 5, h ± 6) and (v + 21, h ± 6).
  for (const RingOffset& o : kRingOffsets) {
    set(p.v + o.a, p.h - o.b);
    set(p.v + o.a, p.h + o.b);
    set(p.v + 26 - o.a, p.h - o.b);
    set(p.v + 26 - o.a, p.h + o.b);
  }
}

// Fills the whole canvas with kPlayerOnlyColour, then copies the player's parts, if there is a
// player, with mode 1.
void DrawPlayerOnly(Canvas& dest, const Rect& clip, ObjectPane* player) {
  Rect bounds;
  dest.GetBounds(&bounds);
  dest.SetForeColorIndex(kPlayerOnlyColour);
  dest.FillRect(&bounds);
  if (player) CopyObjectParts(dest, clip, *player, 1);
}

}  // namespace mapdraw
