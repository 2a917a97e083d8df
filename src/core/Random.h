#pragma once
#include <cstdint>

// The program's one source of random numbers. By default it is the C
// library's generator, so a run seeded with the same value repeats; tests
// install a source that answers from a script of values.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A value from 0 to kRandomMax, as the C library's rand() gives.
  virtual int32_t Next() = 0;
};

constexpr int32_t kRandomMax = 0x7FFFFFFF;

// The installed source, or the C library's one when none is installed.
RandomSource* GetRandomSource();
// Installs a source (null: back to the C library's) and returns the one it
// replaces (null when that was the C library's). The caller keeps ownership.
RandomSource* SetRandomSource(RandomSource* source);
// Seeds the C library's generator.
void SeedRandom(uint32_t seed);
// The next value of the installed source.
int32_t NextRandom();
