// The map view's clicked path and chase: the search, feeding the path's
// steps to the player pane one at a time, the chase's turn, step and attack,
// and the turn towards a clicked quadrant.
#include "core/EventDispatcher.h"
#include "core/General.h"
#include "link/Socket.h"
#include "world/LightRadius.h"
#include "world/MapPane.h"
#include "world/PathSearch.h"
#include "world/UserPane.h"

namespace {

// The wait before the turn-resume timer lets a path go on after a turn that got no answer.
constexpr uint32_t kPathTurnWait = 500;
constexpr uint32_t kPathStepDelay = 1;
constexpr uint32_t kChaseAttackDelay = 100;

// The pane's cell getters are cast to the signed coordinates that the path search uses.
Cell PathPlayerCell(const ObjectPane& player) {
  return Cell{static_cast<int32_t>(player.GetCellX()), static_cast<int32_t>(player.GetCellY())};
}

}  // namespace

bool MapPane::FindPath(ReservedShortCut& holder, Cell start, const Cell (&goals)[4]) {
  // The holder is cleared first, so a failed search leaves no old path behind.
  holder.ClearPath();
  Cell reached;
  // Each step is judged by CanStep from the cell it leaves. On success, reached is the goal the
  // search actually got to.
  const bool found = PathSearch::Find(
      start, goals, [this](Cell from, uint8_t d) { return CanStep(from.x, from.y, static_cast<int8_t>(d)); },
      &holder.GetPath(), &reached);
  if (found) holder.SetGoal(reached);
  return found;
}

// Clears the chase flag, the path, the state and any pending turn together, so no timer reply
// picks the path up again.
void MapPane::CancelPath() {
  if (auto* user = dynamic_cast<UserPane*>(GetPlayer())) user->SetChasing(false);
  pathHolder_.ClearPath();
  pathHolder_.SetState(ReservedShortCut::kIdle);
  pathTurnPending_ = false;
}

// Hands a direction to the player pane. A turn goes out once: while it is
// unanswered the path waits for the player's 0x11 or the resume timer.
static void ArmPathStep(MapPane& view, LivingObjectPane& player, int32_t direction, bool* turnPending,
                        int32_t* turnDirection) {
  // A turn that is already pending for the same direction returns early. This keeps repeated calls
  // from re-arming both timers.
  if (direction != player.GetDirection()) {
    if (*turnPending && *turnDirection == direction) return;
    *turnPending = true;
    *turnDirection = direction;
    view.SetMapTimer(MapPane::kTurnResumeTimer, kPathTurnWait, 0, 0);
  } else {
    *turnPending = false;
  }
  // The direction rides as the step timer's parameter. The step timer is armed for turns as well
  // as for straight steps.
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance())
    dispatcher->SetPaneTimer(&player, UserPane::kRequestStepTimer, kPathStepDelay, static_cast<uintptr_t>(direction),
                             0);
}

void MapPane::StepAlongPath() {
  auto* player = dynamic_cast<LivingObjectPane*>(GetPlayer());
  if (!player) return;
  // With no path left, a chase goes on through ChaseTarget and a plain walk simply ends.
  if (!pathHolder_.HasPath()) {
    if (pathHolder_.GetState() == ReservedShortCut::kChasing) {
      if (auto* user = dynamic_cast<UserPane*>(player)) user->SetChasing(true);
      ChaseTarget();
    }
    return;
  }
  // A negative direction means there is no step to take.
  const int32_t direction = ContinuePath();
  if (direction >= 0) ArmPathStep(*this, *player, direction, &pathTurnPending_, &pathTurnDirection_);
}

int32_t MapPane::ContinuePath() {
  auto* player = dynamic_cast<LivingObjectPane*>(GetPlayer());
  if (!player) return -1;
  const Cell at = PathPlayerCell(*player);
  if (pathHolder_.HasPath()) {
    // NextStep returns a negative direction when the path no longer fits the player's cell.
    int32_t direction = pathHolder_.NextStep(*this, at, player->GetDirection());
    // A broken path (the server moved the player, the target moved) is
    // searched once more.
    if (direction < 0 && pathHolder_.Repath(*this, at) && pathHolder_.HasPath())
      direction = pathHolder_.NextStep(*this, at, player->GetDirection());
    return direction;
  }
  if (pathHolder_.GetState() == ReservedShortCut::kChasing) {
    if (auto* user = dynamic_cast<UserPane*>(player)) user->SetChasing(true);
    ChaseTarget();
  }
  // -1 tells StepAlongPath not to arm a step.
  return -1;
}

void MapPane::OnPlayerTurned() {
  // Only a turn that this path asked for resumes the path.
  if (!pathTurnPending_) return;
  pathTurnPending_ = false;
  if (pathHolder_.HasPath() || pathHolder_.GetState() == ReservedShortCut::kChasing) StepAlongPath();
}

void MapPane::ChaseTarget() {
  auto* user = dynamic_cast<UserPane*>(GetPlayer());
  if (!user || !user->IsChasing()) return;
  // A target that can no longer be found ends the chase.
  ObjectPane* target = FindObject(pathHolder_.GetTargetId());
  if (!target) {
    CancelPath();
    return;
  }
  const Cell at = PathPlayerCell(*user);
  const int32_t dx = static_cast<int32_t>(target->GetCellX()) - at.x;
  const int32_t dy = static_cast<int32_t>(target->GetCellY()) - at.y;
  int32_t direction = -1;
  // Directions are 0 up, 1 right, 2 down and 3 left. For example, the player at (5,4) and the
  // target at (5,3) give dx 0 and dy -1, so direction 0.
  if (dx == 0 && dy == -1) direction = 0;
  else if (dx == 1 && dy == 0) direction = 1;
  else if (dx == 0 && dy == 1) direction = 2;
  else if (dx == -1 && dy == 0) direction = 3;
  if (direction >= 0) {
    // When adjacent, the player turns to face the target first; once facing it, the attack timer
    // is armed.
    if (direction != user->GetDirection()) {
      ArmPathStep(*this, *user, direction, &pathTurnPending_, &pathTurnDirection_);
    } else if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) {
      dispatcher->SetPaneTimer(user, UserPane::kChaseAttackTimer, kChaseAttackDelay, 0, 0);
    }
    return;
  }
  // A target that is diagonal or farther away gets a fresh chase path, and its first step is
  // armed.
  if (pathHolder_.SetChaseTarget(*this, at, pathHolder_.GetTargetId()) && pathHolder_.HasPath()) {
    const int32_t next = pathHolder_.NextStep(*this, at, user->GetDirection());
    if (next >= 0) ArmPathStep(*this, *user, next, &pathTurnPending_, &pathTurnDirection_);
  }
}

void MapPane::StartChase(uint32_t id) {
  auto* player = GetPlayer();
  if (!player) return;
  // Walking starts only if setting the chase target succeeded.
  if (pathHolder_.SetChaseTarget(*this, PathPlayerCell(*player), id)) StepAlongPath();
}

void MapPane::StartWalkTo(Cell cell) {
  auto* player = GetPlayer();
  if (!player) return;
  const Cell at = PathPlayerCell(*player);
  // At night only cells inside the player's own light may be clicked.
  if (balloonLayer_ &&
      ManhattanDistance(at.x, at.y, cell.x, cell.y) >= LightRadius(static_cast<int32_t>(player->GetOverlayValue())))
    return;
  // The state is set before the search, so a failed search leaves the holder walking with no path.
  pathHolder_.SetState(ReservedShortCut::kWalking);
  // All four goals are the clicked cell, because the search takes four goals.
  const Cell goals[4] = {cell, cell, cell, cell};
  if (FindPath(pathHolder_, at, goals)) StepAlongPath();
}

// Columns below 340 give left (3) or down (2), and the rest give up (0) or right (1); rows below
// 170 take the first of each pair. For example, y 100 and x 400 give 0.
void MapPane::SendTurnTowards(int32_t y, int32_t x) {
  uint8_t direction;
  if (x < 340) direction = y < 170 ? 3 : 2;
  else direction = y < 170 ? 0 : 1;
  const uint8_t packet[2] = {UserPane::kTurnOpcode, direction};
  if (Socket* link = Socket::GetLink()) link->SendPacket(packet, 2);
}
