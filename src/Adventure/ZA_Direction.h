#pragma once
#include <cstdint>

class ZA_Object;

// Directions and cell offsets of the adventure maps: 0 up (y - 1), 1 right
// (x + 1), 2 down (y + 1), 3 left (x - 1). An offset is {dy, dx}, vertical
// first.
struct ZA_Offset {
  int32_t dy = 0;
  int32_t dx = 0;
  bool operator==(const ZA_Offset&) const = default;
};

// The step of a direction; {0, 0} for a value outside 0 to 3.
ZA_Offset ZA_DirectionToOffset(int32_t direction);
// The direction of an offset's larger component; ties go horizontal, and
// {0, 0} gives 3.
int32_t ZA_OffsetToDirection(ZA_Offset offset);
// One step along the offset's larger component; ties go horizontal, and
// {0, 0} becomes {0, -1}.
ZA_Offset ZA_NormalizeOffset(ZA_Offset offset);
// The city-block distance of two objects' cells.
int16_t ZA_GetDistance(const ZA_Object& a, const ZA_Object& b);
