// The installed random source and the C library's default one.
#include "core/Random.h"

#include <cstdlib>

namespace {

class CLibraryRandom : public RandomSource {
 public:
  int32_t Next() override {
    // rand() returns at most RAND_MAX, which is at most kRandomMax on every
    // C library of interest; the mask keeps the promise where it is not.
    return static_cast<int32_t>(std::rand()) & kRandomMax;
  }
};

CLibraryRandom g_cLibrary;
RandomSource* g_installed = nullptr;

}  // namespace

RandomSource* GetRandomSource() { return g_installed ? g_installed : &g_cLibrary; }

RandomSource* SetRandomSource(RandomSource* source) {
  RandomSource* previous = g_installed;
  g_installed = source;
  return previous;
}

void SeedRandom(uint32_t seed) { std::srand(seed); }

int32_t NextRandom() { return GetRandomSource()->Next(); }
