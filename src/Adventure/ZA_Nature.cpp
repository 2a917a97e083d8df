/*
 * Scales a value by the percentage a 7 by 7 table gives for an attack nature against a defence
 * nature: the row is the attack, the column the defence. The product is taken in 64 bits, divided
 * by 100 and clamped back into int32.
 */
#include "Adventure/ZA_Nature.h"

#include <algorithm>
#include <limits>

const uint8_t ZA_NatureTable[7 * 7] = {
    80,  50,  50,  50,  50,  50,  50,   //
    140, 80,  80,  140, 100, 90,  80,   //
    140, 140, 80,  100, 80,  90,  80,   //
    140, 80,  100, 80,  140, 90,  80,   //
    140, 100, 140, 80,  80,  90,  80,   //
    140, 85,  85,  85,  85,  80,  140,  //
    140, 120, 120, 120, 120, 130, 80,
};

int32_t ZA_ApplyNatureModifier(int8_t attackNature, int8_t defenceNature, int32_t value) {
  if (attackNature < 0 || attackNature > 6 || defenceNature < 0 || defenceNature > 6) return value;
  // 64 bits: a large value times 140 must not overflow.
  int64_t scaled = int64_t{ZA_NatureTable[attackNature * 7 + defenceNature]} * value / 100;
  // A 140 entry with value 2000000000 gives 2800000000, which is above INT32_MAX, so the result
  // becomes 2147483647.
  scaled = std::clamp<int64_t>(scaled, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(scaled);
}
