// libFuzzer target of the text editor (build with clang and -DQV_FUZZ=ON):
// a broken invariant aborts with its description. The bounded run in
// test_panes covers CI.
#include <cstdio>
#include <cstdlib>

#include "support/TextEditFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = FuzzTextEditEvents(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "text editor invariant broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
