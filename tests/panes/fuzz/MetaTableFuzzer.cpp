// libFuzzer target of the server data table readers (build with clang and
// -DQV_FUZZ=ON); the bounded run in test_panes covers CI.
#include <cstdio>
#include <cstdlib>

#include "support/MetaTableFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzMetaTableInput(data, size)) {
    std::fprintf(stderr, "server data table reader broke its promises\n");
    std::abort();
  }
  return 0;
}
