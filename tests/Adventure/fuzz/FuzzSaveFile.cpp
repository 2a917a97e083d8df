// libFuzzer target of the adventure's save file (build with clang and
// -DQV_FUZZ=ON). The bounded run in test_Adventure covers CI.
#include "LocalServerSaveFuzz.h"
#include "support/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TempDir folder;
  plat::SetProgramFolder(folder.Path());
  LocalServerHarness h;
  LoadSaveForFuzzing(h, data, size);
  return 0;
}
