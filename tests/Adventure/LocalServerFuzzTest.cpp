// Mutated client packets never crash the local server (run under the
// sanitizers); the libFuzzer target runs the same entry for long runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalServerFuzz.h"
#include "support/FuzzMutations.h"
#include "support/FuzzSeeds.h"
#include "support/LocalServerHarness.h"

TEST(LocalServerFuzz, MutatedClientPacketsNeverCrash) {
  // A few worlds, each fed many inputs (restarts included).
  for (int world = 0; world < 4; ++world) {
    LocalServerHarness h;
    StartWorldForFuzzing(h);
    fuzzseeds::RunMutations(
        fuzzseeds::ClientPacketSequences(),
        [&h](const uint8_t* data, size_t size) {
          FeedClientPacketsForFuzzing(h, data, size);
          return h.Server().PendingPacketCount() == 0;
        },
        150);
  }
}

// The libFuzzer targets keep one harness for every input: after an input and
// EndWorldForFuzzing, the next start tells the client what the first start
// told a fresh harness.
TEST(LocalServerFuzz, EndedWorldStartsAsAFreshOne) {
  LocalServerHarness h;
  StartWorldForFuzzing(h);
  const std::vector<std::string> fresh = h.TakeHexes();
  ASSERT_FALSE(fresh.empty());
  for (const std::vector<uint8_t>& seed : fuzzseeds::ClientPacketSequences()) {
    FeedClientPacketsForFuzzing(h, seed.data(), seed.size());
    EndWorldForFuzzing(h);
    StartWorldForFuzzing(h);
    EXPECT_EQ(h.TakeHexes(), fresh);
    EndWorldForFuzzing(h);
    StartWorldForFuzzing(h);
  }
}
