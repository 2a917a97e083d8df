// libFuzzer target of the adventure's save file (build with clang and
// -DQV_FUZZ=ON); the test suite runs the same entry for a bounded count.
// One harness serves every input: building it costs far more than a load.
// Each input is loaded into a new server, which is alike for every input
// and so left out of the input's coverage; the server goes at its end.
#include "LocalServerFuzz.h"
#include "LocalServerSaveFuzz.h"
#include "support/TempDir.h"
#include "support/fuzz/FuzzSetupCoverage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TempDir folder;
  static LocalServerHarness* const h = [] {
    plat::SetProgramFolder(folder.Path());
    return new LocalServerHarness(SaveFuzzWorldOptions());
  }();
  if (!h->HasServer()) h->NewServer();
  ForgetSetupCoverage();
  LoadSaveForFuzzing(*h, data, size);
  RunOutsideCoverage([] { EndWorldForFuzzing(*h); });
  return 0;
}
