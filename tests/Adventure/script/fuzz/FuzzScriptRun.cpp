// libFuzzer entry: compiles each input's text and runs it with the events
// its trailing bytes choose.
#include <cstddef>
#include <cstdint>

#include "../ScriptFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunScriptForFuzzing(data, size);
  return 0;
}
