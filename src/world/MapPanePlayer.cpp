// The map view's answers to the player pane's walking: whether a cell lies
// on the map and whether a step may be asked for.
#include "world/MapGeometry.h"
#include "world/MapPane.h"

bool MapPane::IsInsideMap(int32_t x, int32_t y) {
  SyncGeometry();
  return geometry_.IsInsideMap(Cell{x, y});
}

bool MapPane::CanStep(int32_t x, int32_t y, int8_t direction) {
  Cell delta;
  if (!DirectionDelta(delta, static_cast<uint8_t>(direction))) return false;
  return IsInsideMap(x + delta.x, y + delta.y);
}
