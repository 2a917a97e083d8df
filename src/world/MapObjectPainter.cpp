// The map view's objects, rings and player passes drawn into a canvas.
#include "world/MapObjectPainter.h"

#include <algorithm>

#include "core/General2.h"
#include "display/DirectDrawCanvas.h"
#include "world/MapGeometry.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"

namespace mapdraw {

namespace {

struct RingOffset {
  int32_t a, b;
};
constexpr RingOffset kRingOffsets[] = {{5, 6},   {5, 7},   {5, 8},   {5, 9},   {5, 10}, {6, 11}, {6, 12},
                                       {7, 13},  {7, 14},  {8, 15},  {8, 16},  {9, 17}, {10, 17}};

}  // namespace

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
    if (to.IsEmpty()) continue;
    const Rect from{to.top - frame.top, to.left - frame.left, to.bottom - frame.top, to.right - frame.left};
    dest.CopyBits(&pane, &from, &to, mode);
  }
}

void DrawObject(ObjectPane& pane, const CopyParts& copy) {
  ObjectPane* effect = pane.GetChild(ObjectPane::kEffectSlot);
  const bool behind = pane.IsLiving() && effect && (effect->GetAttachmentDrawMask() & kGlobalDrawMask) != 0;
  if (behind) copy(*effect, effect->GetCopyMode());
  copy(pane, pane.GetCopyMode());
  if (effect && !behind) copy(*effect, effect->GetCopyMode());
}

bool WalkObjects(const ObjectList& list, const Rect& cells, const ObjectPane* player,
                 const std::function<void(ObjectPane&)>& draw) {
  if (cells.IsEmpty()) return false;
  bool met = false;
  int32_t playerNode = ObjectList::kNoNode;
  const int32_t yLast = cells.bottom - 1;
  int32_t x0 = cells.left, y0 = cells.top;
  while (x0 < cells.right) {
    bool playerOnThisDiagonal = false;
    for (int32_t x = x0, y = y0; y >= cells.top && x < cells.right; ++x, --y) {
      int32_t node;
      for (bool more = list.GetFirstInCell(x, y, &node); more; more = list.GetNextInCell(&node)) {
        ObjectPane* object = list.GetLiveObject(node);
        if (!object) continue;
        if (player && object == player) {
          // The player and what follows it in its cell come after the
          // diagonal, once.
          met = true;
          playerOnThisDiagonal = true;
          playerNode = node;
          break;
        }
        draw(*object);
      }
    }
    if (playerOnThisDiagonal) {
      int32_t node = playerNode;
      do {
        if (ObjectPane* object = list.GetLiveObject(node)) draw(*object);
      } while (list.GetNextInCell(&node));
    }
    if (y0 < yLast)
      ++y0;
    else
      ++x0;
  }
  return met;
}

Rect ObjectRect(const Rect& drawRect, bool partial, int32_t mapWidth, int32_t mapHeight) {
  if (partial) return drawRect;
  Rect r = drawRect;
  r.right = std::min(mapWidth, r.right + kObjectTrail);
  r.bottom = std::min(mapHeight, r.bottom + kObjectTrail);
  return r;
}

void DrawRing(Canvas& dest, const MapGeometry& geometry, int32_t x, int32_t y, uint8_t colour) {
  const Point p = geometry.CellToPanePoint(Cell{x, y});
  Rect bounds;
  dest.GetBounds(&bounds);
  auto set = [&](int32_t v, int32_t h) {
    if (v >= bounds.top && v < bounds.bottom && h >= bounds.left && h < bounds.right) dest.SetPixelIndex(v, h, colour);
  };
  for (const RingOffset& o : kRingOffsets) {
    set(p.v + o.a, p.h - o.b);
    set(p.v + o.a, p.h + o.b);
    set(p.v + 26 - o.a, p.h - o.b);
    set(p.v + 26 - o.a, p.h + o.b);
  }
}

void DrawPlayerOnly(Canvas& dest, const Rect& clip, ObjectPane* player) {
  Rect bounds;
  dest.GetBounds(&bounds);
  dest.SetForeColorIndex(kPlayerOnlyColour);
  dest.FillRect(&bounds);
  if (player) CopyObjectParts(dest, clip, *player, 1);
}

}  // namespace mapdraw
