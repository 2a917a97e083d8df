#pragma once
// The breadth-first walking path search of the map view: a 400 x 400 cell
// mark grid centred on the start, the four directions tried in the order
// up, right, down, left, so that of two equally short paths the one whose
// first step comes first in that order wins.
#include <cstdint>
#include <functional>

#include "core/Queue.h"
#include "world/MapGeometry.h"

class PathSearch {
 public:
  static constexpr int32_t kGridSize = 400;
  // Whether a step from the cell in the direction (0..3) is allowed.
  using StepTest = std::function<bool(Cell from, uint8_t direction)>;

  // Searches from start to the first of the four goals that is reached.
  // On success path holds the cells goal first and the first step last as
  // pairs {y, x} (empty when the start is a goal) and reached the goal.
  // Fails when no goal is reachable inside the grid, when the frontier would
  // pass 399 cells or when the path itself would.
  static bool Find(Cell start, const Cell (&goals)[4], const StepTest& canStep, PointQueue* path, Cell* reached);
};
