// libFuzzer entry: restores each input as the script engine's saved state.
#include <cstddef>
#include <cstdint>

#include "../ScriptFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RestoreBlobForFuzzing(data, size);
  return 0;
}
