#pragma once
// How far, in cells, an object's light reaches at night: its light class
// (the overlay value) times three, plus two.
#include <cstdint>

constexpr int32_t LightRadius(int32_t lightClass) { return 3 * lightClass + 2; }
