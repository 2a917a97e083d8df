// The sneak move: the jump behind or beside the creature in front.
#include "Adventure/ZA_SneakMoveProc.h"

#include "Adventure/ZA_ActPattern.h"
#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"

namespace {

// Cells are worked out in int: a step left of column 0 or above row 0 is
// outside the map, never a wrapped 16-bit coordinate.
bool SneakMoveInGrid(const ZA_Map& map, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < map.GetWidth() && y < map.GetHeight();
}

}  // namespace

void ZA_SneakMoveSkillProc::Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)action;
  (void)arg;
  if (!owner || !CanAct(*owner, owner->GetStateFlags())) return;
  ZA_Map* map = owner->GetMap();
  if (!map) return;
  const ZA_Offset step = ZA_DirectionToOffset(owner->GetDirection());
  if (step.dx == 0 && step.dy == 0) return;
  const int32_t frontX = int32_t{owner->GetX()} + step.dx;
  const int32_t frontY = int32_t{owner->GetY()} + step.dy;
  if (!SneakMoveInGrid(*map, frontX, frontY)) return;
  ZA_PointMapObjectIterator front(map, frontX, frontY);
  const ZA_LivingObject* t = front.NextLiving();
  if (!t) return;
  const int32_t tx = t->GetX();
  const int32_t ty = t->GetY();
  // Behind it, then its two sides.
  const int32_t cells[3][2] = {
      {tx + step.dx, ty + step.dy}, {tx - step.dy, ty + step.dx}, {tx + step.dy, ty - step.dx}};
  for (const auto& cell : cells) {
    const int32_t x = cell[0];
    const int32_t y = cell[1];
    if (!SneakMoveInGrid(*map, x, y)) continue;
    if (!map->CanMoveTo(owner, static_cast<uint16_t>(x), static_cast<uint16_t>(y))) continue;
    const ZA_ActPattern* pattern = owner->GetPattern();
    const bool patternRan = pattern && pattern->IsStarted();
    map->WarpObject(owner, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
    owner->ChangeDir(ZA_OffsetToDirection({ty - y, tx - x}));
    // Off the map and on again stopped the pattern, inside its own turn
    // when a monster sneaks: it would never act again.
    if (patternRan) owner->StartPattern();
    return;
  }
}
