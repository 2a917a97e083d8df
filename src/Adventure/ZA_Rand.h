#pragma once
#include <cstdint>

// The world model's one call of the program's random source (core/Random.h):
// 0 to kRandomMax, as the C library's rand() gives.
int32_t ZA_Rand();
