#pragma once
#include <cstdint>

class ZA_LivingObject;
class ZA_Map;

// The world lookups of the data-driven monster turn.
namespace za_pattern {

// The living object of that id on the map, or null.
ZA_LivingObject* FindLiving(const ZA_Map* map, uint32_t id);
// A sight query's radius on the map: a negative range (read as unsigned
// 16 bits) or one beyond the map's width + height is cut to the width +
// height, which already reaches every cell.
int32_t SightRadius(const ZA_Map& map, int32_t range);
// Turns toward the target along the larger offset component (horizontal
// on a tie); no turn on the same cell.
void TurnToward(ZA_LivingObject& mover, const ZA_LivingObject& target);

}  // namespace za_pattern
