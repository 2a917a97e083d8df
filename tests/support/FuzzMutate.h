#pragma once
// One seeded mutation of a fuzz input: bit flips, bytes set to 0 or 0xFF,
// random u32 fields, cuts and growth. The test suite's bounded fuzz loops
// and the bounded runs of the fuzz entries mutate alike, so a failure
// repeats from its seed and its number.
#include <cstdint>
#include <random>
#include <vector>

namespace fuzzseeds {

inline void Mutate(std::vector<uint8_t>& b, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits && !b.empty(); ++e) {
    const size_t at = rng() % b.size();
    switch (rng() % 6) {
      case 0:
        b[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        b[at] = 0;
        break;
      case 2:
        b[at] = 0xFF;
        break;
      case 3: {
        const uint32_t v = rng() % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng() % 4096);
        for (size_t k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
        break;
      }
      case 4:
        b.resize(at);
        break;
      default:
        b.insert(b.end(), rng() % 64, static_cast<uint8_t>(rng()));
        break;
    }
  }
}

}  // namespace fuzzseeds
