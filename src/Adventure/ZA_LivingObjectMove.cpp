// Living objects: single steps, turns and path walks with their timers.
#include "Adventure/ZA_LivingObject.h"

#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MovePath.h"
#include "core/EventDispatcher.h"
#include "link/DeliverServerPacket.h"
#include "packet/SChangeDirection.h"
#include "packet/pck_writer.h"

// Directions run 0 to 3. A pending cast is cancelled even when the object is busy and the step is
// then dropped. The step timer starts only when the map accepts the move; OnStepFinished returns
// the object to idle afterwards.
void ZA_LivingObject::Move(int32_t direction) {
  if (direction < 0 || direction > 3) return;
  if (IsDead() || CheckComa(stateFlags_, false)) return;
  if (HasPendingCast()) CancelCasting();
  if (activity_ != kIdle) return;
  if (GetDirection() != direction) ChangeDir(direction);
  ZA_Map* map = GetMap();
  if (map && map->MoveObject(this, static_cast<uint8_t>(direction))) {
    activity_ = kMoving;
    SetTimer(kStepTimer, kStepDelay);
  }
}

// Only an idle object turns. The packet is sent when the object's Manhattan distance from the view
// centre is within the view range. For example, centre (10,10) and object (13,8) give 3+2=5, which
// is within 12, so the packet goes out.
void ZA_LivingObject::ChangeDir(int32_t direction) {
  if (direction < 0 || direction > 3) return;
  if (IsDead() || CheckComa(stateFlags_, false)) return;
  // A turn asked for during a step is dropped.
  if (activity_ != kIdle || direction_ == direction) return;
  direction_ = static_cast<uint8_t>(direction);
  const ZA_Map* map = GetMap();
  if (!map) return;
  const int16_t ax = static_cast<int16_t>(static_cast<uint16_t>(map->GetViewCentreX()) - GetX());
  const int16_t ay = static_cast<int16_t>(static_cast<uint16_t>(map->GetViewCentreY()) - GetY());
  const int16_t distance = static_cast<int16_t>((ax < 0 ? -ax : ax) + (ay < 0 ? -ay : ay));
  if (distance <= static_cast<int8_t>(map->GetViewRange())) SendChangeDirection();
}

// Six bytes: the opcode, the u32 id and the direction byte.
void ZA_LivingObject::SendChangeDirection() const {
  uint8_t p[6];
  pck_writer out(p);
  out.PutU8(SChangeDirection::kOpcode);
  out.PutU32(GetId());
  out.PutU8(GetDirection());
  if (out.Ok()) DeliverServerPacket(p, out.Length());
}

// A walk already under way has its path timer stopped. The path object is made once and reused.
// The first step is taken at once, and the path timer then drives OnPathStep.
bool ZA_LivingObject::MoveTo(int32_t x, int32_t y) {
  if (walkingPath_ == 1) StopPathWalk();
  if (!movePath_) movePath_ = std::make_unique<ZA_MovePath>(this);
  movePath_->SetDestination(x, y);
  if (!movePath_->Search()) return false;
  Move(movePath_->NextDirection());
  walkingPath_ = 1;
  SetTimer(kPathTimer, kPathDelay);
  return true;
}

// Only the path timers are killed, and walkingPath_ keeps its value.
void ZA_LivingObject::StopPathWalk() {
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->KillTimers(this, kPathTimer);
}

// A dead object stays dead when its step timer fires.
void ZA_LivingObject::OnStepFinished() {
  if (activity_ != kDead) activity_ = kIdle;
}

// Each tick takes one step and re-arms the timer. A direction of kNoStep or above ends the walk by
// clearing walkingPath_.
void ZA_LivingObject::OnPathStep() {
  if (walkingPath_ != 1 || !movePath_) return;
  const uint8_t d = movePath_->NextDirection();
  if (d < ZA_MovePath::kNoStep) {
    Move(d);
    SetTimer(kPathTimer, kPathDelay);
  } else {
    walkingPath_ = 0;
  }
}
