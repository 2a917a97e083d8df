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
