// libFuzzer entry: compiles each input as a script.
#include <cstddef>
#include <cstdint>

#include "../ScriptFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CompileScriptForFuzzing(data, size);
  return 0;
}
