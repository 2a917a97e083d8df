// World lookups of the data-driven monster turn: living objects by id,
// bounded sight radii, turning toward an object.
#include "Adventure/ZA_PatternWorld.h"

#include <algorithm>

#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectList.h"

namespace za_pattern {

// A null map or id 0 gives null, and so does an object of that id that is not a living one.
ZA_LivingObject* FindLiving(const ZA_Map* map, uint32_t id) {
  if (!map || id == 0) return nullptr;
  const ZA_MapObjectList* list = map->GetObjectList();
  return list ? dynamic_cast<ZA_LivingObject*>(list->FindById(id)) : nullptr;
}

int32_t SightRadius(const ZA_Map& map, int32_t range) {
  const int32_t limit = int32_t{map.GetWidth()} + int32_t{map.GetHeight()};
  // Only the low 16 bits count, as unsigned. On a 100×80 map, range -1 becomes 65535 and then 180,
  // and range 50 stays 50.
  const int32_t asQuery = static_cast<int32_t>(static_cast<uint16_t>(range));
  return std::min(asQuery, limit);
}

void TurnToward(ZA_LivingObject& mover, const ZA_LivingObject& target) {
  const ZA_Offset offset{int32_t{target.GetY()} - int32_t{mover.GetY()},
                         int32_t{target.GetX()} - int32_t{mover.GetX()}};
  if (offset.dx == 0 && offset.dy == 0) return;
  const int32_t direction = ZA_OffsetToDirection(ZA_NormalizeOffset(offset));
  // ChangeDir is called only when the facing really differs.
  if (direction != mover.GetDirection()) mover.ChangeDir(direction);
}

}  // namespace za_pattern
