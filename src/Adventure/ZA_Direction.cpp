// Direction, offset and distance helpers of the adventure maps.
#include "Adventure/ZA_Direction.h"

#include <cstdlib>

#include "Adventure/ZA_Object.h"

ZA_Offset ZA_DirectionToOffset(int32_t direction) {
  switch (direction) {
    case 0: return {-1, 0};
    case 1: return {0, 1};
    case 2: return {1, 0};
    case 3: return {0, -1};
    default: return {0, 0};
  }
}

int32_t ZA_OffsetToDirection(ZA_Offset offset) {
  // The absolute values are taken in 64 bits, so a component of INT32_MIN does not overflow.
  const int64_t ady = std::llabs(offset.dy), adx = std::llabs(offset.dx);
  // Vertical wins only when it is strictly larger. For example, {dy 2, dx -2} is a tie and gives
  // 3.
  if (adx < ady) return offset.dy > 0 ? 2 : 0;
  return offset.dx > 0 ? 1 : 3;
}

ZA_Offset ZA_NormalizeOffset(ZA_Offset offset) {
  const int64_t ady = std::llabs(offset.dy), adx = std::llabs(offset.dx);
  if (adx < ady) return {offset.dy > 0 ? 1 : -1, 0};
  return {0, offset.dx > 0 ? 1 : -1};
}

int16_t ZA_GetDistance(const ZA_Object& a, const ZA_Object& b) {
  // Coordinates are widened before subtracting. For example, cells (3, 4) and (6, 0) give 3 + 4 =
  // 7.
  const int32_t dx = std::abs(int32_t{a.GetX()} - int32_t{b.GetX()});
  const int32_t dy = std::abs(int32_t{a.GetY()} - int32_t{b.GetY()});
  return static_cast<int16_t>(dx + dy);
}
