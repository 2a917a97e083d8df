// Writes the seed corpus of one fuzz target into a folder:
//   fuzz-seeds <target> <folder>
// The seeds are the ones the bounded runs of the test suite start from.
#include <cstdio>
#include <string>

#include "platform/File.h"
#include "support/fuzz/FuzzTargetSeeds.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz-seeds <target> <folder>\n");
    return 2;
  }
  const std::string target = argv[1];
  const std::string folder = argv[2];
  fuzzseeds::Inputs seeds;
  if (!fuzzseeds::SeedsFor(target, &seeds)) {
    std::fprintf(stderr, "fuzz-seeds: no seeds for %s\n", target.c_str());
    return 1;
  }
  for (size_t i = 0; i < seeds.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/seed-%03zu", i);
    if (!plat::AtomicWriteFile(folder + name, seeds[i].data(), seeds[i].size())) {
      std::fprintf(stderr, "fuzz-seeds: cannot write %s%s\n", folder.c_str(), name);
      return 1;
    }
  }
  return 0;
}
