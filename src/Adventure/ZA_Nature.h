#pragma once
#include <cstdint>

// Percentages by which an attack of one nature hurts a target of another:
// row = attack nature, column = defence nature, both 0 to 6.
extern const uint8_t ZA_NatureTable[7 * 7];

// value scaled by the table entry for the two natures, truncated toward zero.
// A nature outside 0..6 has no entry and leaves the value unchanged.
int32_t ZA_ApplyNatureModifier(int8_t attackNature, int8_t defenceNature, int32_t value);
