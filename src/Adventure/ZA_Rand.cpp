// The world model's random numbers come from the program's installed source.
#include "Adventure/ZA_Rand.h"

#include "core/Random.h"

int32_t ZA_Rand() { return NextRandom(); }
