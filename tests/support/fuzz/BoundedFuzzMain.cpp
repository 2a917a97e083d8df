// The bounded run of a fuzz entry in the test suite: the entry's own source
// (its LLVMFuzzerTestOneInput) linked with this driver instead of libFuzzer.
//   fuzz_<name> <name> <count>
// runs the entry on every seed of <name> and on <count> seeded mutations of
// them, each from an exact-size heap copy, so that a failure repeats from
// its number. A name without seeds fails: its libFuzzer target would start
// from an empty corpus.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "support/FuzzMutate.h"
#include "support/fuzz/FuzzTargetSeeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunOne(const std::vector<uint8_t>& input) {
  std::vector<uint8_t> exact(input);
  exact.shrink_to_fit();
  LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <name> <count>\n", argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  char* end = nullptr;
  const long count = std::strtol(argv[2], &end, 10);
  if (*argv[2] == '\0' || *end != '\0' || count < 0) {
    std::fprintf(stderr, "%s: bad count '%s'\n", argv[0], argv[2]);
    return 2;
  }
  plat::SelectBackend(plat::Backend::Headless);
  plat::UseFakeClock(0);
  fuzzseeds::Inputs seeds;
  if (!fuzzseeds::SeedsFor(name, &seeds)) {
    std::fprintf(stderr, "%s: no seeds for '%s'\n", argv[0], name.c_str());
    return 1;
  }
  for (const fuzzseeds::Input& seed : seeds) RunOne(seed);
  std::mt19937 rng(20261214);
  for (long i = 0; i < count; ++i) {
    std::vector<uint8_t> b = seeds[rng() % seeds.size()];
    fuzzseeds::Mutate(b, rng);
    RunOne(b);
  }
  std::printf("%s: %zu seeds and %ld mutations\n", name.c_str(), seeds.size(), count);
  return 0;
}
