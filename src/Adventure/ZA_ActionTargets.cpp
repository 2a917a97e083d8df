// Where an action reaches: the map query of each area type, the aim check,
// and the filter of the objects it may hit.
#include <algorithm>
#include <cstdlib>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionTargetFilter.h"
#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_MonsterObject.h"
#include "Adventure/ZA_ObjectGroup.h"

namespace {

// The view range read as the signed radius the actions use.
int32_t ActionViewRadius(const ZA_Map& map) { return static_cast<int8_t>(map.GetViewRange() & 0xFF); }

// A radius never needs to reach past the map's width plus height.
int32_t ActionQueryRadius(const ZA_Map& map, int32_t radius) {
  // The width is widened to int32_t before the addition. Example: on a 40 by 30 map a radius of
  // 100 becomes 70; a negative radius passes through min unchanged.
  return std::min(radius, int32_t{map.GetWidth()} + map.GetHeight());
}

int32_t ActionCellDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Manhattan distance: from (3,4) to (0,0) it is 3 + 4 = 7.
  return std::abs(x1 - x2) + std::abs(y1 - y2);
}

}  // namespace

// Null when the action has no data, the user has no map, or the area type is unknown. The aim
// point x, y is used only by area types 2, 10 and 12; the others centre on the user.
std::unique_ptr<ZA_MapObjectIterator> ZA_Action::QueryTargets(const ZA_LivingObject& user, int32_t x, int32_t y) const {
  const ZA_Map* map = user.GetMap();
  if (!data_ || !map) return nullptr;
  const int32_t ux = user.GetX();
  const int32_t uy = user.GetY();
  const ZA_Offset step = ZA_DirectionToOffset(user.GetDirection());
  // The area byte is read as signed, so stored values of 128 and above come out negative and fall
  // to the default.
  switch (static_cast<int8_t>(data_->area)) {
    case 0:
      return std::make_unique<ZA_PointMapObjectIterator>(map, ux + step.dx, uy + step.dy);
    case 1:
      return std::make_unique<ZA_DistMapObjectIterator>(map, ux, uy, 1);
    case 2:
      return std::make_unique<ZA_DistMapObjectIterator>(map, x, y, 1);
    case 3:
    case 7:
    case 8:
      // The view range's low byte is read as signed, so a byte of 0xF0 gives a radius of -16.
      return std::make_unique<ZA_DistMapObjectIterator>(map, ux, uy, ActionQueryRadius(*map, ActionViewRadius(*map)));
    case 4:
    case 5:
      return std::make_unique<ZA_RectMapObjectIterator>(map, Rect{0, 0, map->GetHeight(), map->GetWidth()});
    case 6:
      // A line of three cells: it starts at the cell in front and steps in the facing direction.
      return std::make_unique<ZA_LineMapObjectIterator>(map, ux + step.dx, uy + step.dy, 3, step.dy, step.dx);
    case 9:
      // Spans from one cell before to two cells after the user on each axis, in the same field
      // order as the whole-map rectangle above.
      return std::make_unique<ZA_RectMapObjectIterator>(map, Rect{uy - 1, ux - 1, uy + 2, ux + 2});
    case 10:
      return std::make_unique<ZA_RectMapObjectIterator>(map, Rect{y - 1, x - 1, y + 2, x + 2});
    case 11:
      return std::make_unique<ZA_DistMapObjectIterator>(map, ux, uy, ActionQueryRadius(*map, data_->areaSize));
    case 12:
      return std::make_unique<ZA_DistMapObjectIterator>(map, x, y, ActionQueryRadius(*map, data_->areaSize));
    default:
      return nullptr;
  }
}

bool ZA_Action::IsTargetInRange(const ZA_LivingObject& user, int32_t x, int32_t y) const {
  // Only actions that take no argument are range-checked; any other argument kind passes.
  if (GetArgKind() != ZA_ActionArg::kNone) return true;
  if (!data_) return false;
  const int32_t ux = user.GetX();
  const int32_t uy = user.GetY();
  const ZA_Offset step = ZA_DirectionToOffset(user.GetDirection());
  const int32_t distance = ActionCellDistance(x, y, ux, uy);
  switch (static_cast<int8_t>(data_->area)) {
    case 0:
      return x == ux + step.dx && y == uy + step.dy;
    case 1:
      return distance <= 1;
    case 2:
    case 3:
    case 7:
    case 8: {
      const ZA_Map* map = user.GetMap();
      // Compares against the view radius without the clamp QueryTargets applies.
      return map && distance <= ActionViewRadius(*map);
    }
    case 4:
    case 5:
      return true;
    case 6:
      // ahead = 0 accepts the user's own cell, so the accepted cells are the user's and the next
      // two ahead.
      for (int32_t ahead = 0; ahead <= 2; ++ahead)
        if (x == ux + ahead * step.dx && y == uy + ahead * step.dy) return true;
      return false;
    default:
      // Area types 9 to 12 are among the cases that end here with false.
      return false;
  }
}

ZA_LivingObject* ZA_ActionTargetFilter::Next() {
  if (!query_) return nullptr;
  for (;;) {
    ZA_LivingObject* object = nullptr;
    // targetKinds is matched as an exact value: 7 living, 4 humans, 1 or 2 monsters. Any other
    // value, including combinations, ends the walk at once.
    switch (targetKinds_) {
      case 7:
        object = query_->NextLiving();
        break;
      case 4:
        object = query_->NextHuman();
        break;
      case 1:
      case 2:
        object = query_->NextMonster();
        break;
      default:
        return nullptr;
    }
    if (!object) return nullptr;
    if (groupRule_ == 5 || groupRule_ == 7 || groupRule_ == 8) {
      const ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance();
      // Without a group instance the whole walk ends; it does not skip to the next object.
      if (!groups) return nullptr;
      const bool same = groups->IsSameGroup(ownerId_, object->GetId());
      // Rule 5 keeps same-group objects, rules 7 and 8 keep the rest. Example: under rule 7 a
      // same-group object gives true != false and is skipped.
      if (same != (groupRule_ == 5)) continue;
    }
    return object;
  }
}
