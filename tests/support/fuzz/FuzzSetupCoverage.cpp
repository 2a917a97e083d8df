// Built without coverage instrumentation (tests/CMakeLists.txt): a unit that
// is instrumented names its own bounds of the counter section, and a
// declaration of them here would leave libFuzzer without the section.
#include "support/fuzz/FuzzSetupCoverage.h"

#include <cstdint>
#include <cstring>
#include <memory>

// The bounds of the libFuzzer build's edge counters, which the linker
// defines; null where nothing is instrumented.
extern "C" {
extern uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
}

namespace {

size_t CounterBytes() {
  uint8_t* const begin = __start___sancov_cntrs;
  uint8_t* const end = __stop___sancov_cntrs;
  return begin && end > begin ? static_cast<size_t>(end - begin) : 0;
}

}  // namespace

void ForgetSetupCoverage() {
  if (const size_t n = CounterBytes()) std::memset(__start___sancov_cntrs, 0, n);
}

void RunOutsideCoverage(const std::function<void()>& work) {
  const size_t n = CounterBytes();
  if (n == 0) {
    work();
    return;
  }
  // One copy for the process: the counters are a fixed size.
  static const std::unique_ptr<uint8_t[]> kept(new uint8_t[n]);
  std::memcpy(kept.get(), __start___sancov_cntrs, n);
  work();
  std::memcpy(__start___sancov_cntrs, kept.get(), n);
}
