// libFuzzer target of the local server's client packets (build with clang
// and -DQV_FUZZ=ON). The bounded run in test_Adventure covers CI.
#include "LocalServerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LocalServerHarness h;
  StartWorldForFuzzing(h);
  FeedClientPacketsForFuzzing(h, data, size);
  return 0;
}
