// libFuzzer targets of the map view's file readers (build with clang and
// -DQV_FUZZ=ON); one program per reader, chosen at compile time. The
// bounded runs in test_world cover CI.
#include "world/WorldLog.h"
#include "world/MovingEffectTable.h"
#include "world/StaticEffectMap.h"
#include "world/WorldReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetWorldLogSink([](WorldLogLevel, const std::string&) {});
    return true;
  }();
  (void)quiet;
  QV_WORLD_FUZZ(data, size);
  return 0;
}
