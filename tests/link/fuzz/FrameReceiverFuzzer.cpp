// libFuzzer target for the link's frame receiver (build with clang and
// -DQV_FUZZ=ON); the bounded run in test_link covers CI.
#include <cstdlib>

#include "link/FrameReceiverFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzFrameReceiver(data, size)) std::abort();
  return 0;
}
