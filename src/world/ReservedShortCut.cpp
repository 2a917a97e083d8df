// The walking path holder: the next step of the path, the search again
// when the path broke, and the start of a chase.
#include "world/ReservedShortCut.h"

#include "world/MapPane.h"
#include "world/ObjectPane.h"

const ClassInfo ReservedShortCut::classInfo(nullptr, &Pane::classInfo);

int32_t ReservedShortCut::NextStep(MapPane& view, Cell from, uint8_t facing) {
  if (path_.IsEmpty()) return -1;
  if (state_ == kChasing) {
    ObjectPane* target = view.FindObject(targetId_);
    if (!target || static_cast<int32_t>(target->GetCellX()) != targetCell_.x ||
        static_cast<int32_t>(target->GetCellY()) != targetCell_.y)
      return -1;
  }
  PointQueue::Pair next;
  path_.PopBack(&next);
  const int32_t dx = next.b - from.x;
  const int32_t dy = next.a - from.y;
  int32_t direction = -1;
  if (dx == 0 && dy == -1) direction = 0;
  else if (dx == 1 && dy == 0) direction = 1;
  else if (dx == 0 && dy == 1) direction = 2;
  else if (dx == -1 && dy == 0) direction = 3;
  if (direction < 0) {
    path_.Clear();
    return -1;
  }
  // The player turns first and takes the cell with the next call.
  if (direction != facing) path_.PushBack(next.a, next.b);
  return direction;
}

bool ReservedShortCut::Repath(MapPane& view, Cell from) {
  if (state_ == kWalking) {
    const Cell goals[4] = {goal_, goal_, goal_, goal_};
    return view.FindPath(*this, from, goals);
  }
  if (state_ == kChasing) return SetChaseTarget(view, from, targetId_);
  return false;
}

bool ReservedShortCut::SetChaseTarget(MapPane& view, Cell from, uint32_t id) {
  state_ = kChasing;
  targetId_ = id;
  ObjectPane* target = view.FindObject(id);
  if (!target) return false;
  const Cell t{static_cast<int32_t>(target->GetCellX()), static_cast<int32_t>(target->GetCellY())};
  targetCell_ = t;
  const Cell goals[4] = {{t.x, t.y - 1}, {t.x - 1, t.y}, {t.x, t.y + 1}, {t.x + 1, t.y}};
  return view.FindPath(*this, from, goals);
}
