// Bounded fuzz runs over the map entry and tile attribute readers: a small
// corpus and seeded mutations, every input from an exact-size heap copy.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/Path.h"
#include "support/FuzzSeeds.h"
#include "support/TempDir.h"
#include "world/WorldReaderFuzz.h"
#include "world/WorldTestSupport.h"

namespace {

// Applies 1 to 4 edits, each at a random position: overwrite with a random byte, overwrite with
// 0xFF, insert a byte, truncate at the position, or erase one byte. On an empty input only the
// insert and the truncate run, and the truncate leaves it empty.
std::vector<uint8_t> Mutate(std::vector<uint8_t> m, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    const size_t at = m.empty() ? 0 : rng() % m.size();
    switch (rng() % 5) {
      case 0: if (at < m.size()) m[at] = static_cast<uint8_t>(rng()); break;
      case 1: if (at < m.size()) m[at] = 0xFF; break;
      case 2: m.insert(m.begin() + static_cast<long>(at), static_cast<uint8_t>(rng())); break;
      case 3: m.resize(at); break;
      case 4: if (at < m.size()) m.erase(m.begin() + static_cast<long>(at)); break;
    }
  }
  return m;
}

// The fixed seed 4646 makes every run produce the same inputs; each corpus entry is fed unchanged
// first and then in `rounds` mutated forms.
template <class Step>
void RunFuzz(const std::vector<std::vector<uint8_t>>& corpus, Step step, int rounds) {
  std::mt19937 rng(4646);
  for (const std::vector<uint8_t>& c : corpus) {
    step(c.data(), c.size());
    for (int r = 0; r < rounds; ++r) {
      // Each mutation starts again from the corpus entry rather than from the previous mutation,
      // and is passed with its exact size.
      const std::vector<uint8_t> m = Mutate(c, rng);
      step(m.data(), m.size());
    }
  }
}

}  // namespace

TEST(WorldReaderFuzz, MapEntries) {
  worldtest::LogCatcher quiet;
  RunFuzz(fuzzseeds::MapEntry(), FuzzMapEntry, 400);
}

TEST(WorldReaderFuzz, LightTables) {
  worldtest::LogCatcher quiet;
  RunFuzz(fuzzseeds::LightTable(), FuzzLightTable, 300);
}

TEST(WorldReaderFuzz, MapBottomRows) {
  worldtest::LogCatcher quiet;
  RunFuzz(fuzzseeds::MapBottomRows(), FuzzMapBtmRows, 300);
}

TEST(WorldReaderFuzz, MapBackDescriptions) {
  worldtest::LogCatcher quiet;
  // Picture names are looked up in an empty folder of the test's own.
  TempDir folder;
  const std::string previous = plat::ProgramFolder();
  // The readers resolve picture names against the program folder, so it is pointed at the empty
  // temporary folder and restored after the run for the tests that follow.
  plat::SetProgramFolder(folder.Path());
  RunFuzz(fuzzseeds::MapBackDescriptions(), FuzzMapBackDescription, 300);
  plat::SetProgramFolder(previous);
}

TEST(WorldReaderFuzz, LightAlphaFiles) {
  worldtest::LogCatcher quiet;
  RunFuzz(fuzzseeds::LightAlphaFile(), FuzzLightAlphaFile, 300);
}

TEST(WorldReaderFuzz, TileAttrTexts) {
  worldtest::LogCatcher quiet;
  RunFuzz(fuzzseeds::TileAttrText(), FuzzTileAttrText, 300);
}

TEST(WorldReaderFuzz, TileAnimationLists) {
  worldtest::LogCatcher quiet;
  RunFuzz(fuzzseeds::TileAnimationList(), FuzzTileAnimationList, 60);
  DeleteTileAnimationFuzzState();
}

TEST(WorldReaderFuzz, TileStores) {
  worldtest::LogCatcher quiet;
  RunFuzz(fuzzseeds::TileStore(), FuzzTileStore, 15);
}
