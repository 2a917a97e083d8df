// The player pane's confirmed step: the server's answers (0x0B, 0x04), the
// step animation that moves the figure and scrolls the map view frame by
// frame, the arrival at the new cell and the check that the player stands
// where the server last said.
#include "core/EventDispatcher.h"
#include "packet/SMove.h"
#include "packet/SUserPosition.h"
#include "platform/Clock.h"
#include "world/ConnectionIndicator.h"
#include "world/MapPane.h"
#include "world/MapViewPane.h"
#include "world/UserPane.h"
#include "world/UserStepTables.h"

// Handles the server's step answer. The reported cell becomes the expected cell, and the time
// since the last walk request feeds the latency display. here tells whether the server's cell is
// the one the figure stands on.
bool UserPane::OnMove(const SMove& move) {
  const uint32_t now = plat::TickCount();
  confirmationTime_ = now;
  expectedCell_ = Cell{move.x, move.y};
  // One answered walk request comes off the count, which never drops below 0.
  if (outstandingWalks_ > 0) --outstandingWalks_;
  awaitingConfirmation_ = false;
  acknowledgedWalkCounter_ = walkCounter_;
  walkRoundTrip_ = now - walkSentTime_;

  const bool here = move.x == GetCellX() && move.y == GetCellY();
  // No step: a position mismatch asks for a resync, while a matching position only recentres the
  // map if a step was running. Either way the animation stops.
  if (move.direction == SMove::kNoStep) {
    InvalidateOnMap(nullptr);
    if (!here) {
      SendResync();
    } else if (GetActivity() == kWalking) {
      if (MapPane* map = LiveMap())
        map->CenterOnCell(static_cast<int32_t>(GetCellX()), static_cast<int32_t>(GetCellY()));
    }
    StopStep();
  } else if (!here || move.direction > SMove::kNoStep) {
    // No step is defined for a direction above 4: it cannot match.
    StopStep();
    SendResync();
  } else {
    // Matching position and a real direction: the step is animated, and the expected cell moves
    // one cell on, so the later check compares against the target cell.
    StartStep(static_cast<int8_t>(move.direction));
    Cell delta;
    if (DirectionDelta(delta, move.direction))
      expectedCell_ = Cell{expectedCell_.x + delta.x, expectedCell_.y + delta.y};
    // The check waits for this step only when no other walk request is outstanding; outstanding
    // ones take the other branch of CheckConfirmation.
    if (outstandingWalks_ == 0) awaitingConfirmation_ = true;
  }
  if (ConnectionIndicator* indicator = ConnectionIndicator::GetInstance()) indicator->UpdateLatency(walkRoundTrip_);
  // The +1 makes the check's waited > delay test pass when the timer fires.
  ArmConfirmation(kConfirmationDelay + 1);
  return true;
}

bool UserPane::OnUserPosition(const SUserPosition& position) {
  // A cell off the map is not taken, and neither is it expected: the check
  // would otherwise ask again every second.
  MapPane* map = LiveMap();
  if (map && !map->IsInsideMap(position.x, position.y)) return false;
  // An accepted position resets both walk counters and ends any wait for confirmation.
  walkCounter_ = 0;
  acknowledgedWalkCounter_ = 0;
  SetCell(position.x, position.y);
  expectedCell_ = Cell{position.x, position.y};
  confirmationTime_ = plat::TickCount();
  awaitingConfirmation_ = false;
  return false;
}

void UserPane::StartStep(int8_t direction) {
  // A step already in progress has its frame timer killed and its health bar hidden, so only one
  // frame sequence runs.
  if (GetActivity() != kIdle) {
    ShowHealthBar(false, 0);
    KillTimerGroup(kStepFrameTimer);
  }
  stepFrames_ = userstep::FrameCount(GetScrollLevel());
  const uint32_t interval = static_cast<uint32_t>(userstep::FrameInterval(stepFrames_));
  SetActivity(kWalking);
  SetFrameIndex(0);
  stepFrame_ = 0;
  // The first frame is armed with delay 0, carrying the direction as argument and the frame
  // interval.
  ArmTimer(kStepFrameTimer, 0, static_cast<uint8_t>(direction), interval);
}

void UserPane::RunStepFrame(int8_t direction, uint32_t interval) {
  InvalidateMapArea(nullptr);
  // Any frame count other than the two known ones falls back to the short count.
  if (stepFrames_ != userstep::kShortFrames && stepFrames_ != userstep::kLongFrames)
    stepFrames_ = userstep::kShortFrames;
  const int32_t n = stepFrames_;
  // stepFrame_ counts from 1 up to n and then wraps to 0; a pose of 0 from the table ends the step
  // below.
  stepFrame_ = (stepFrame_ + 1) % (n + 1);
  const int32_t pose = userstep::StepPoseTable(n, stepFrame_);
  SetFrameIndex(static_cast<int8_t>(pose));
  MapPane* map = LiveMap();
  if (pose != 0) {
    // The view moves one cell at frame n - 2*(n/4) + 1, which for n = 8 is frame 5. The map then
    // scrolls frame by frame in the direction opposite to the walk.
    if (stepFrame_ == n - 2 * (n / 4) + 1 && map) map->ShiftViewOneCell(direction);
    AdvanceStepFrame(direction);
    if (map) map->ScrollStepFrame(static_cast<int8_t>(OppositeDirection(static_cast<uint8_t>(direction))));
    ArmTimer(kStepFrameTimer, interval, static_cast<uint8_t>(direction), interval);
    return;
  }
  // Last frame: the animation stops, the scroll ends, and the figure's cell moves to the neighbour
  // in the step's direction.
  StopHumanAnimation();
  if (map) map->EndStepScroll(direction);
  Cell delta;
  if (DirectionDelta(delta, static_cast<uint8_t>(direction)))
    SetCell(static_cast<int32_t>(GetCellX()) + delta.x, static_cast<int32_t>(GetCellY()) + delta.y);
  // The map is read again after SetCell, so the checks below use the current one.
  map = LiveMap();
  // A continued step sends the next walk request from the new cell when the map allows it;
  // otherwise a pending path supplies the next step.
  if (continuedStep_) {
    if (map && map->CanStep(static_cast<int32_t>(GetCellX()), static_cast<int32_t>(GetCellY()), direction))
      SendWalk(static_cast<uint8_t>(direction));
    continuedStep_ = false;
  } else if (map && map->HasPendingPath()) {
    map->StepAlongPath();
  }
  InvalidateOnMap(nullptr);
}

void UserPane::AdvanceStepFrame(int8_t direction) {
  MapPane* map = LiveMap();
  // An idle figure is only placed on the map again; no pixel shift is applied.
  if (GetActivity() == kIdle) {
    if (map) map->PlaceObject(this);
    MoveAttachments(direction);
    return;
  }
  InvalidateMapArea(nullptr);
  Cell delta;
  if (DirectionDelta(delta, static_cast<uint8_t>(direction))) {
    const Point pixels = CellDeltaToPixels(delta);
    // Table increments are multiplied by pixels.h / 28 and pixels.v / 14 in integer division. With
    // pixels.h of 56, a horizontal increment of 3 moves the frame 6 pixels.
    const int32_t dh = userstep::StepIncrementX(stepFrames_, stepFrame_) * (pixels.h / 28);
    const int32_t dv = userstep::StepIncrementY(stepFrames_, stepFrame_) * (pixels.v / 14);
    Rect frame;
    GetFrame(&frame);
    // Rect is built as top, left, bottom, right, so both edges of each axis shift together.
    SetFrame(Rect{frame.top + dv, frame.left + dh, frame.bottom + dv, frame.right + dh});
  }
  InvalidateOnMap(nullptr);
  MoveAttachments(direction);
}

void UserPane::SetCell(int32_t x, int32_t y) {
  MapPane* map = LiveMap();
  // Cells off the map or with a negative coordinate are refused without any change.
  if (map && !map->IsInsideMap(x, y)) return;
  if (x < 0 || y < 0) return;
  const auto oldX = static_cast<int32_t>(GetCellX());
  const auto oldY = static_cast<int32_t>(GetCellY());
  if (x != oldX || y != oldY) {
    // MoveObjectCell takes rows before columns, the old cell first and then the new one.
    if (map) map->MoveObjectCell(this, oldY, oldX, y, x);
    HumanPane::SetCell(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    MapViewPane::RedrawIfOpen();
    if (map) map->CenterOnCell(x, y);
  }
  // Timers and animation stop even when the cell is unchanged.
  KillTimerGroup(kAllTimerGroups);
  StopHumanAnimation();
  if (map) map->SetBackgroundCell(x, y);
  // Killing every timer took the position check too.
  if (awaitingConfirmation_ || outstandingWalks_ > 0) ArmConfirmation(1);
}

void UserPane::StopStep() {
  // Also clears continuedStep_, so RunStepFrame sends no further walk.
  KillTimerGroup(kStepFrameTimer);
  ShowHealthBar(false, 0);
  StopHumanAnimation();
  continuedStep_ = false;
  InvalidateOnMap(nullptr);
}

// Point is filled vertical first, then horizontal. The offset stays 0,0 unless walking in a
// direction that has a delta.
void UserPane::GetStepOffset(Point& out) const {
  out = Point{0, 0};
  if (GetActivity() != kWalking) return;
  Cell delta;
  if (!DirectionDelta(delta, GetDirection())) return;
  const Point pixels = CellDeltaToPixels(delta);
  out = Point{userstep::StepOffsetY(stepFrames_, stepFrame_) * (pixels.v / 14),
              userstep::StepOffsetX(stepFrames_, stepFrame_) * (pixels.h / 28)};
}

bool UserPane::GetStepIncrements(int32_t* ix, int32_t* iy) const {
  // When not walking, the outputs are left untouched.
  if (GetActivity() != kWalking) return false;
  *ix = userstep::StepIncrementX(stepFrames_, stepFrame_);
  *iy = userstep::StepIncrementY(stepFrames_, stepFrame_);
  return true;
}

// ---- The position check ----

void UserPane::ArmConfirmation(uint32_t delay) {
  // Killing first keeps a single confirmation check pending.
  KillTimerGroup(kConfirmationTimer);
  ArmTimer(kConfirmationTimer, delay);
}

// Runs when the confirmation timer fires. Outstanding walk requests are handled before the wait
// for a step's answer.
void UserPane::CheckConfirmation() {
  const uint32_t now = plat::TickCount();
  if (outstandingWalks_ > 0) {
    // A walk request the server never answered (a refused step is simply
    // not answered): ask for the true position once and start afresh.
    const int32_t waited = plat::TimeDiff(walkSentTime_, now);
    if (waited < static_cast<int32_t>(kConfirmationDelay)) {
      ArmConfirmation(static_cast<uint32_t>(static_cast<int32_t>(kConfirmationDelay) - waited));
      return;
    }
    outstandingWalks_ = 0;
    awaitingConfirmation_ = false;
    SendResync();
    return;
  }
  if (!awaitingConfirmation_) return;
  const int32_t waited = plat::TimeDiff(confirmationTime_, now);
  if (waited <= static_cast<int32_t>(kConfirmationDelay)) {
    // The +1 ensures the next run sees waited above the delay: with waited equal to the delay, it
    // looks again after 1.
    ArmConfirmation(static_cast<uint32_t>(static_cast<int32_t>(kConfirmationDelay) - waited + 1));
    return;
  }
  // While a step runs the figure is between cells: look again after it.
  if (GetActivity() == kWalking) {
    ArmConfirmation(static_cast<uint32_t>(userstep::kBaseFrameInterval));
    return;
  }
  if (static_cast<int32_t>(GetCellX()) != expectedCell_.x || static_cast<int32_t>(GetCellY()) != expectedCell_.y)
    SendResync();
  // The wait is cleared whether or not a resync was sent, so each wait ends in one comparison.
  awaitingConfirmation_ = false;
}
