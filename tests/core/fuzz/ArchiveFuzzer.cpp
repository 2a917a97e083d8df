// libFuzzer target of the archive reader; the bounded run in test_core
// starts from the same seeds.
#include <cstdlib>

#include "core/CoreFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzArchive(data, size)) std::abort();
  return 0;
}
