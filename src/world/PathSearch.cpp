// The breadth-first path search over a mark grid that lives for one search.
#include "world/PathSearch.h"

#include <vector>

namespace {

// Any value outside 0..3 marks a cell not yet reached; a reached cell holds the direction of the
// step that entered it.
constexpr uint8_t kPathUnvisited = 5;

}  // namespace

bool PathSearch::Find(Cell start, const Cell (&goals)[4], const StepTest& canStep, PointQueue* path, Cell* reached) {
  if (path) path->Clear();
  if (!path || !canStep) return false;
  // The origin puts the start at the grid's centre: start (1000, 50) gives origin (800, -150), so
  // only cells with x 800..1199 and y -150..249 can be marked.
  const int32_t originX = start.x - kGridSize / 2;
  const int32_t originY = start.y - kGridSize / 2;
  const auto markIndex = [&](Cell c) -> int32_t {
    const int32_t gx = c.x - originX;
    const int32_t gy = c.y - originY;
    if (gx < 0 || gx >= kGridSize || gy < 0 || gy >= kGridSize) return -1;
    return gy * kGridSize + gx;
  };
  std::vector<uint8_t> marks(static_cast<size_t>(kGridSize) * kGridSize, kPathUnvisited);
  PointQueue frontier;
  frontier.PushBack(start.y, start.x);
  for (;;) {
    PointQueue::Pair front;
    if (!frontier.PopFront(&front)) return false;
    const Cell c{front.b, front.a};
    const Cell* goal = nullptr;
    // Goals are checked when a cell leaves the frontier, so a start that is itself a goal yields
    // an empty path.
    for (const Cell& g : goals) {
      if (g.x == c.x && g.y == c.y) {
        goal = &g;
        break;
      }
    }
    if (goal) {
      // Walk back against the marks; the start itself is never marked.
      PointQueue result;
      Cell at = c;
      while (at.x != start.x || at.y != start.y) {
        if (!result.PushBack(at.y, at.x)) return false;
        Cell delta;
        // Each mark is the direction taken into the cell, so subtracting its delta steps one cell
        // back toward the start.
        if (!DirectionDelta(delta, marks[static_cast<size_t>(markIndex(at))])) return false;
        at.x -= delta.x;
        at.y -= delta.y;
      }
      *path = result;
      if (reached) *reached = c;
      return true;
    }
    for (uint8_t d = 0; d < 4; ++d) {
      if (!canStep(c, d)) continue;
      Cell delta;
      DirectionDelta(delta, d);
      const Cell n{c.x + delta.x, c.y + delta.y};
      const int32_t index = markIndex(n);
      if (index < 0 || marks[static_cast<size_t>(index)] != kPathUnvisited) continue;
      // The start stays unvisited in the marks, so it is skipped here; otherwise it would be
      // queued again and the walk back would not stop at it.
      if (n.x == start.x && n.y == start.y) continue;
      marks[static_cast<size_t>(index)] = d;
      if (!frontier.PushBack(n.y, n.x)) return false;
    }
  }
}
