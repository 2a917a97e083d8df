// libFuzzer entry: parses each input as the behaviour pattern file.
#include <cstdlib>

#include "../PatternFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!ParsePatternFileForFuzzing(data, size)) std::abort();
  return 0;
}
