// libFuzzer target of the local server's client packets (build with clang
// and -DQV_FUZZ=ON); the test suite runs the same entry for a bounded count.
// One harness serves every input: building it costs far more than an input,
// so each input starts the story in it, and a new server takes the old one's
// place after.
#include "LocalServerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static LocalServerHarness* const h = new LocalServerHarness;
  StartWorldForFuzzing(*h);
  FeedClientPacketsForFuzzing(*h, data, size);
  EndWorldForFuzzing(*h);
  return 0;
}
