// The data-driven pattern's choice of target: the group leader's, the
// named init target, the kept one, or the first enemy in sight.
#include <cstdint>
#include <cstring>

#include "Adventure/ZA_ActPatternData.h"
#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_NewActPattern.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_PatternWorld.h"
#include "Adventure/ZA_Rand.h"

namespace {

// The sight query around the monster, nearest first and, within one
// distance, from straight ahead to straight behind.
ZA_DistMapObjectIterator2 PatternSightQuery(const ZA_LivingObject& monster, const ZA_Map& map, int32_t range) {
  // The facing offset sets the ahead-to-behind order within each distance. SightRadius turns the
  // record's range into the query radius.
  const ZA_Offset facing = ZA_DirectionToOffset(monster.GetDirection());
  return ZA_DistMapObjectIterator2(&map, monster.GetX(), monster.GetY(), za_pattern::SightRadius(map, range),
                                   facing.dy, facing.dx);
}

}  // namespace

// An object is rejected when it is null, the monster itself, dead or comatose, or cannot be
// targeted. It is also rejected when it shares the monster's target class or belongs to its group.
// The group test is skipped when there is no group registry.
bool ZA_NewActPattern::IsValidEnemy(const ZA_LivingObject* object) const {
  const ZA_LivingObject* monster = GetMonster();
  if (!object || !monster || object == monster || object->IsDead()) return false;
  if (object->GetStateFlags() & ZA_LivingObject::kComa) return false;
  if (!object->CanBeTargeted() || object->GetTargetClass() == monster->GetTargetClass()) return false;
  const ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance();
  return !(groups && groups->IsSameGroup(monster->GetId(), object->GetId()));
}

ZA_LivingObject* ZA_NewActPattern::FindInitTarget() {
  ZA_LivingObject* monster = GetMonster();
  ZA_Map* map = monster->GetMap();
  if (!map) return nullptr;
  // A remembered init target that is still found on the map wins before any scan, even when it is
  // out of sight range.
  if (ZA_LivingObject* kept = za_pattern::FindLiving(map, initTargetId_)) return kept;
  ZA_DistMapObjectIterator2 query = PatternSightQuery(*monster, *map, record_->targetSightRange);
  while (ZA_LivingObject* object = query.NextLiving()) {
    // The match is by key name, and the first object in sight order is taken.
    if (object != monster && record_->initTargetName == object->GetName()) return object;
  }
  return nullptr;
}

ZA_LivingObject* ZA_NewActPattern::ChooseTarget() {
  ZA_LivingObject* monster = GetMonster();
  ZA_LivingObject* result = nullptr;
  ZA_Map* map = monster->GetMap();
  // The sources are tried in order: the leader's target, the named init target, the kept target,
  // then the first enemy in sight. The first valid one wins.
  const auto choose = [&]() -> ZA_LivingObject* {
    if (ZA_LivingObject* leader = FindLeader()) {
      // A leader that is too far gives no target at all. The turn then falls to Wander, which
      // walks toward the leader.
      if (record_->chaseGroupLeader > 0 && ZA_GetDistance(*monster, *leader) > record_->chaseGroupLeader)
        return nullptr;
      if (record_->helpGroupLeader > 0) {
        // rand(): whether to join the leader's fight.
        if (ZA_Rand() % 101 < record_->helpGroupLeader) {
          ZA_LivingObject* theirs = leader->GetAttackTarget();
          if (IsValidEnemy(theirs)) return theirs;
        }
      }
    }
    if (!record_->initTargetName.empty()) {
      if (ZA_LivingObject* named = FindInitTarget()) {
        initTargetId_ = named->GetId();
        return named;
      }
      // No named object was in reach, so the remembered id is cleared and the next turn scans
      // afresh.
      initTargetId_ = 0;
    }
    ZA_LivingObject* kept = nullptr;
    // With targetChangeable, the last attacker is preferred over the current target. Otherwise the
    // current target is preferred. Only the first non-null of the two is tested, and if it fails
    // the other is not tried.
    if (record_->targetChangeable) {
      kept = monster->GetLastAttacker();
      if (!kept) kept = monster->GetAttackTarget();
    } else {
      kept = monster->GetAttackTarget();
      if (!kept) kept = monster->GetLastAttacker();
    }
    if (kept) {
      // A negative chaseSightRange means there is no distance limit.
      const bool tooFar =
          record_->chaseSightRange >= 0 && ZA_GetDistance(*monster, *kept) > record_->chaseSightRange;
      if (!tooFar && IsValidEnemy(kept)) return kept;
    }
    // Only firstAttack monsters look for enemies on their own, and only with a sight range above
    // 0.
    if (record_->firstAttack && record_->targetSightRange > 0 && map) {
      ZA_DistMapObjectIterator2 query = PatternSightQuery(*monster, *map, record_->targetSightRange);
      while (ZA_LivingObject* object = query.NextLiving())
        if (IsValidEnemy(object)) return object;
    }
    return nullptr;
  };
  result = choose();
  // The result becomes the attack target even when it is null, so an empty choice clears the old
  // one.
  monster->SetAttackTarget(result);
  return result;
}
