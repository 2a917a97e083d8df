// The bounded run of the text editor's fuzz entry: the seed streams and
// seeded mutations of them, each checked step by step against the editor's
// invariants.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/FuzzSeeds.h"
#include "support/PaneHarness.h"
#include "support/TextEditFuzz.h"

namespace {

std::vector<uint8_t> TextEditFuzzMutate(std::vector<uint8_t> m, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 6);
  for (int e = 0; e < edits; ++e) {
    const size_t at = m.empty() ? 0 : rng() % m.size();
    switch (rng() % 4) {
      case 0: if (at < m.size()) m[at] = static_cast<uint8_t>(rng()); break;
      case 1: m.insert(m.begin() + static_cast<long>(at), static_cast<uint8_t>(rng())); break;
      case 2: {
        // A run of random steps appended.
        for (int k = 0; k < 24; ++k) m.push_back(static_cast<uint8_t>(rng()));
        break;
      }
      default: if (at < m.size()) m.erase(m.begin() + static_cast<long>(at)); break;
    }
  }
  return m;
}

TEST(TextEditFuzz, SeedsAndMutationsKeepTheInvariants) {
  PaneHarness h;  // the display and the font, as in the program
  std::mt19937 rng(2626);
  for (const std::vector<uint8_t>& seed : fuzzseeds::TextEditEvents()) {
    ASSERT_EQ(FuzzTextEditEvents(seed.data(), seed.size()), "");
    std::vector<uint8_t> m = seed;
    for (int round = 0; round < 150; ++round) {
      m = TextEditFuzzMutate(round % 10 == 0 ? seed : m, rng);
      const std::vector<uint8_t> exact(m);  // an exact-size heap copy
      ASSERT_EQ(FuzzTextEditEvents(exact.data(), exact.size()), "") << "round " << round;
    }
  }
}

}  // namespace
