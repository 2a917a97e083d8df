// The coma rescue of the data-driven pattern: walking to a group member in
// coma and giving it the coma cure.
#include <cstdint>
#include <memory>

#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_NewActPattern.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_PatternTexts.h"
#include "Adventure/ZA_PatternWorld.h"

namespace {

constexpr int32_t kDecomaMaxMembers = 32;

bool DecomaIsComatose(const ZA_LivingObject* object) {
  return object && (object->GetStateFlags() & ZA_LivingObject::kComa);
}

}  // namespace

// A job without a mover counts as done. Otherwise it is done once the target id no longer finds a
// comatose object on the mover's map.
bool ZA_DecomaJob::IsDone() const {
  if (!mover_) return true;
  return !DecomaIsComatose(za_pattern::FindLiving(mover_->GetMap(), targetId_));
}

bool ZA_DecomaJob::Step() {
  if (!mover_) return false;
  ZA_LivingObject* member = za_pattern::FindLiving(mover_->GetMap(), targetId_);
  // The member has left the map. The target is cleared and the turn moves on without acting.
  if (!member) {
    targetId_ = 0;
    return false;
  }
  // When adjacent, the mover turns to face the member, creates one cure item, stores it and uses
  // it. An item the inventory refuses is deleted so that it does not leak.
  if (ZA_GetDistance(*mover_, *member) == 1) {
    za_pattern::TurnToward(*mover_, *member);
    ZA_ItemObjectMan* items = ZA_ItemObjectMan::GetInstance();
    ZA_ItemObject* cure = items ? items->CreateItemByName(za_texts::kComaCureItem) : nullptr;
    if (!cure) return false;
    if (!mover_->AddItem(cure)) {
      ZA_DeleteItem(cure);
      return false;
    }
    // The cure may have stacked into another slot: use it from where it is.
    const uint8_t slot = mover_->FindItemSlot(za_texts::kComaCureItem);
    if (slot != ZA_LivingObject::kNoSlot) mover_->UseItem(slot);
    return true;
  }
  // The path is made once and kept. SetDestination keeps its steps while the member stays on the
  // same cell and drops them when it moves.
  if (!path_) path_ = std::make_unique<ZA_MovePath>(mover_);
  path_->SetDestination(member->GetX(), member->GetY());
  const uint8_t direction = path_->NextDirection();
  if (direction == ZA_MovePath::kNoStep) return false;
  mover_->Move(direction);
  return true;
}

bool ZA_NewActPattern::HelpComaMember() {
  ZA_LivingObject* monster = GetMonster();
  // An unfinished job goes first, so the monster sticks with one member across turns instead of
  // scanning again.
  if (comaJob_ && !comaJob_->IsDone()) return comaJob_->Step();
  const ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance();
  if (!groups || !groups->Find(monster->GetId())) return false;
  // At most 32 member ids are read, and the monster itself is skipped. Each comatose member gets
  // the job in turn until a Step acts, so a member that cannot be reached does not block the next
  // one.
  uint32_t ids[kDecomaMaxMembers] = {};
  const int32_t count = groups->GetMembers(monster->GetId(), ids, kDecomaMaxMembers);
  for (int32_t i = 0; i < count; ++i) {
    if (ids[i] == monster->GetId()) continue;
    ZA_LivingObject* member = za_pattern::FindLiving(monster->GetMap(), ids[i]);
    if (!DecomaIsComatose(member)) continue;
    if (!comaJob_) comaJob_ = std::make_unique<ZA_DecomaJob>(monster);
    comaJob_->SetMover(monster);
    comaJob_->SetTarget(ids[i]);
    if (comaJob_->Step()) return true;
  }
  return false;
}
