// libFuzzer target of the outside blocks the editor reads (build with clang
// and -DQV_FUZZ=ON); the bounded run in test_panes covers CI.
#include <cstdio>
#include <cstdlib>

#include "support/TextClipboardFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = FuzzTextClipboardBlock(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "clipboard block rule broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
