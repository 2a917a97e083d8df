// Built without coverage instrumentation (tests/CMakeLists.txt): a unit that
// is instrumented names its own bounds of the counter section, and a
// declaration of them here would leave libFuzzer without the section.
#include "support/fuzz/FuzzSetupCoverage.h"

#include <cstdint>
#include <cstring>

// The bounds of the libFuzzer build's edge counters, which the linker
// defines; null where nothing is instrumented.
extern "C" {
extern uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
}

void ForgetSetupCoverage() {
  uint8_t* const begin = __start___sancov_cntrs;
  uint8_t* const end = __stop___sancov_cntrs;
  if (begin && end > begin) std::memset(begin, 0, static_cast<size_t>(end - begin));
}
