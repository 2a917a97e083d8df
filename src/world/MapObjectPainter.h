#pragma once
// The map view's objects drawn into a plain canvas: the back-to-front walk
// along the screen diagonals, one object with its attached effect, the
// player's translucent pass, the selection rings and the player-only
// picture. No pane tree is needed, so tests and the frame benchmark use it
// directly.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Geometry.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"

class Canvas;
class MapGeometry;

namespace mapdraw {

// Copy mode of the player's second pass: keyed half-transparency.
constexpr int32_t kPlayerPassMode = 3;
// The global draw mask an effect's attachment mask is tested against.
constexpr uint32_t kGlobalDrawMask = 1;
constexpr uint8_t kPointerRingColour = 151;
constexpr uint8_t kDropRingColour = 88;
constexpr uint8_t kPlayerOnlyColour = 31;
constexpr int32_t kObjectTrail = 5;

// How one pane reaches the canvas: by default its parts with CopyBits; a
// test puts a recorder in its place.
using CopyParts = std::function<void(ObjectPane& pane, int32_t mode)>;

// Each part of pane, moved by its frame origin and clipped, copied with mode.
void CopyObjectParts(Canvas& dest, const Rect& clip, ObjectPane& pane, int32_t mode);

// One object: a living figure's attached effect goes behind it when the
// effect's attachment mask shares a bit with the global mask, over it
// otherwise. Each pane is copied with its own layer code. The copy and the
// drawing below are template parameters: they run for every object of every
// frame.
template <class Copy>
void DrawObject(ObjectPane& pane, Copy&& copy) {
  ObjectPane* effect = pane.GetChild(ObjectPane::kEffectSlot);
  const bool behind = pane.IsLiving() && effect && (effect->GetAttachmentDrawMask() & kGlobalDrawMask) != 0;
  if (behind) copy(*effect, effect->GetCopyMode());
  copy(pane, pane.GetCopyMode());
  if (effect && !behind) copy(*effect, effect->GetCopyMode());
}

// The objects of cells back to front. The player is drawn once, after its
// diagonal, together with what follows it in its cell, so every object is
// drawn exactly once. Answers whether the player was met. Liveness is asked
// for the whole walk before the first draw: drawing only copies pixels and
// never disposes of a listed object.
template <class Draw>
bool WalkObjects(const ObjectList& list, const Rect& cells, const ObjectPane* player, Draw&& draw) {
  std::vector<ObjectList::WalkNode> nodes;
  list.CollectWalk(cells, &nodes);
  bool met = false;
  const size_t count = nodes.size();
  for (size_t first = 0; first < count;) {
    size_t end = first + 1;
    while (end < count && !(nodes[end].flags & ObjectList::kWalkDiagonalStart)) ++end;
    size_t playerAt = end;
    for (size_t i = first; i < end; ++i) {
      ObjectPane* object = nodes[i].object;
      if (!object) continue;
      if (player && object == player) {
        // The player and what follows it in its cell come after the
        // diagonal, once.
        met = true;
        playerAt = i;
        while (i + 1 < end && !(nodes[i + 1].flags & ObjectList::kWalkCellStart)) ++i;
        continue;
      }
      draw(*object);
    }
    for (size_t i = playerAt; i < end; ++i) {
      if (i > playerAt && (nodes[i].flags & ObjectList::kWalkCellStart)) break;
      if (ObjectPane* object = nodes[i].object) draw(*object);
    }
    first = end;
  }
  return met;
}

// The object rectangle of a paint: the drawing rectangle, extended by five
// cells to the right and below (clipped to the map) unless the paint is
// partial.
Rect ObjectRect(const Rect& drawRect, bool partial, int32_t mapWidth, int32_t mapHeight);

// The ring of a cell's diamond in a palette colour.
void DrawRing(Canvas& dest, const MapGeometry& geometry, int32_t x, int32_t y, uint8_t colour);

// The whole canvas in colour 31 and the player's parts in mode 1.
void DrawPlayerOnly(Canvas& dest, const Rect& clip, ObjectPane* player);

}  // namespace mapdraw
