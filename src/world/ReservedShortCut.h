#pragma once
// The map view's holder of the walking path: a pane that is never shown.
// It keeps the state of a walk to a clicked cell or of the chase of another
// object, the path's cells (goal first, the first step last, as {y, x}),
// the goal the last search reached and the chased object.
#include <cstdint>

#include "core/Queue.h"
#include "panes/Pane.h"
#include "world/MapGeometry.h"

class MapPane;

class ReservedShortCut : public Pane {
 public:
  DECLARE_CLASSINFO()

  enum State : int32_t { kIdle = 0, kWalking = 1, kChasing = 2 };

  ReservedShortCut() : Pane(0, 0) {}
  ~ReservedShortCut() override = default;

  void Draw() override {}

  int32_t GetState() const { return state_; }
  void SetState(int32_t state) { state_ = state; }
  Cell GetGoal() const { return goal_; }
  void SetGoal(Cell goal) { goal_ = goal; }
  uint32_t GetTargetId() const { return targetId_; }
  Cell GetTargetCell() const { return targetCell_; }

  void ClearPath() { path_.Clear(); }
  bool HasPath() const { return !path_.IsEmpty(); }
  void AssignPath(const PointQueue& path) { path_ = path; }
  PointQueue& GetPath() { return path_; }

  // The direction of the path's next step from the cell (0..3), or -1 when
  // the path is empty, the chased object is gone or has moved, or the next
  // cell is not beside this one (the path is then dropped). A step that
  // needs a turn first stays in the path.
  int32_t NextStep(MapPane& view, Cell from, uint8_t facing);
  // A new search from the cell: to the stored goal while walking, to the
  // chased object while chasing; false otherwise.
  bool Repath(MapPane& view, Cell from);
  // Starts a chase of the object and searches a path from the cell to one
  // of the four cells beside it (up, left, down, right of it, in that order).
  bool SetChaseTarget(MapPane& view, Cell from, uint32_t id);

 private:
  int32_t state_ = kIdle;
  Cell goal_{0, 0};
  PointQueue path_;
  uint32_t targetId_ = 0;
  Cell targetCell_{0, 0};
};
