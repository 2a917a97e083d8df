// libFuzzer target of the local server's client packets (build with clang
// and -DQV_FUZZ=ON); the test suite runs the same entry for a bounded count.
// One harness serves every input: building it costs far more than an input.
// Each input gets a new server with the story started, which is alike for
// every input and so left out of its coverage; the server goes at its end.
#include "LocalServerFuzz.h"
#include "support/fuzz/FuzzSetupCoverage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static LocalServerHarness* const h = new LocalServerHarness(FuzzWorldOptions());
  StartWorldForFuzzing(*h, false);
  ForgetSetupCoverage();
  FeedClientPacketsForFuzzing(*h, data, size);
  RunOutsideCoverage([] { EndWorldForFuzzing(*h); });
  return 0;
}
