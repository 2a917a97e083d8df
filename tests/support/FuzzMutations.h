#pragma once
// The bounded fuzz loop of the test suite: a decoder is run on its seeds and
// on seeded mutations of them, so that a failure repeats.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "support/FuzzMutate.h"

namespace fuzzseeds {

// Runs fn on every seed and on `count` mutations of them (bit flips, bytes
// set to 0 or 0xFF, random u32 fields, cuts and growth). fn returns false on
// a contradiction.
inline void RunMutations(const std::vector<std::vector<uint8_t>>& seeds,
                         const std::function<bool(const uint8_t*, size_t)>& fn, int count) {
  std::mt19937 rng(20261214);
  ASSERT_FALSE(seeds.empty());
  for (const auto& s : seeds) ASSERT_TRUE(fn(s.data(), s.size()));
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> b = seeds[rng() % seeds.size()];
    Mutate(b, rng);
    // An exact-size copy, so that the sanitizer sees a read past the end.
    std::vector<uint8_t> exact(b);
    exact.shrink_to_fit();
    ASSERT_TRUE(fn(exact.empty() ? nullptr : exact.data(), exact.size())) << "mutation " << i;
  }
}

}  // namespace fuzzseeds
