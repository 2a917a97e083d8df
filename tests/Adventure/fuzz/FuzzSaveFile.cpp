// libFuzzer target of the adventure's save file (build with clang and
// -DQV_FUZZ=ON); the test suite runs the same entry for a bounded count.
// One harness serves every input: building it costs far more than a load, so
// each input is loaded into its server, and a new server takes the old one's
// place after.
#include "LocalServerFuzz.h"
#include "LocalServerSaveFuzz.h"
#include "support/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TempDir folder;
  static LocalServerHarness* const h = [] {
    plat::SetProgramFolder(folder.Path());
    return new LocalServerHarness;
  }();
  LoadSaveForFuzzing(*h, data, size);
  EndWorldForFuzzing(*h);
  return 0;
}
