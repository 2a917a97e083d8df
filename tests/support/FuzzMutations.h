#pragma once
// The bounded fuzz loop of the test suite: a decoder is run on its seeds and
// on seeded mutations of them, so that a failure repeats.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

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
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !b.empty(); ++e) {
      const size_t at = rng() % b.size();
      switch (rng() % 6) {
        case 0: b[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
        case 1: b[at] = 0; break;
        case 2: b[at] = 0xFF; break;
        case 3: {
          const uint32_t v = rng() % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng() % 4096);
          for (size_t k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
          break;
        }
        case 4: b.resize(at); break;
        default: b.insert(b.end(), rng() % 64, static_cast<uint8_t>(rng())); break;
      }
    }
    // An exact-size copy, so that the sanitizer sees a read past the end.
    std::vector<uint8_t> exact(b);
    exact.shrink_to_fit();
    ASSERT_TRUE(fn(exact.empty() ? nullptr : exact.data(), exact.size())) << "mutation " << i;
  }
}

}  // namespace fuzzseeds
