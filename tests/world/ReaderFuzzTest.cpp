// Bounded fuzz runs over the map entry and tile attribute readers: a small
// corpus and seeded mutations, every input from an exact-size heap copy.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/MapFileWriter.h"
#include "support/TileAnimationWriter.h"
#include "support/TileStoreWriter.h"
#include "world/WorldReaderFuzz.h"
#include "world/WorldTestSupport.h"

namespace {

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

template <class Step>
void RunFuzz(const std::vector<std::vector<uint8_t>>& corpus, Step step, int rounds) {
  std::mt19937 rng(4646);
  for (const std::vector<uint8_t>& c : corpus) {
    step(c.data(), c.size());
    for (int r = 0; r < rounds; ++r) {
      const std::vector<uint8_t> m = Mutate(c, rng);
      step(m.data(), m.size());
    }
  }
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST(WorldReaderFuzz, MapEntries) {
  worldtest::LogCatcher quiet;
  qvfmt::MapFileWriter a(3, 2), b(7, 5), c(1, 1);
  a.FillFloor(0x0102).SetStatic1(2, 1, 0x0304);
  b.FillFloor(9);
  c.FillFloor(1);
  RunFuzz({a.Bytes(), b.Bytes(), b.Bytes(2, 9), c.Bytes(0xFFFF, 0xFFFF), {}, {0, 3}}, FuzzMapEntry, 400);
}

TEST(WorldReaderFuzz, TileAttrTexts) {
  worldtest::LogCatcher quiet;
  qvfmt::TileAttrSet water;
  water.name = "Water";
  water.shades = {{10, 20, 200, 0, 1}, {1, 2, 3, 4, 0}};
  water.ranges = {{5, 5}, {7, 7}, {100, 140}, {1000, 1100}};
  qvfmt::TileAttrSet plain;
  plain.shades = {{0, 0, 0, 1, 3}};
  plain.ranges = {{65000, 65535}, {3, 1}};
  RunFuzz({Bytes(qvfmt::TileAttrText({water, plain})), Bytes(qvfmt::TileAttrText({plain}))}, FuzzTileAttrText, 300);
}

TEST(WorldReaderFuzz, TileAnimationLists) {
  worldtest::LogCatcher quiet;
  RunFuzz({Bytes(qvfmt::TileAnimationText({{{5, 6, 7}, 3}, {{9}, 4}, {{0, 30}, 1}})),
           Bytes(qvfmt::TileAnimationText({{{65535, 65534}, 0}, {{2, 5, 6}, 5}}, false)), Bytes("1 2\n3")},
          FuzzTileAnimationList, 60);
}

TEST(WorldReaderFuzz, TileStores) {
  worldtest::LogCatcher quiet;
  const std::vector<uint8_t> one = qvfmt::BmpTile([](int x, int y) { return static_cast<uint8_t>(x + y); });
  RunFuzz({qvfmt::TileStore({one, one}), qvfmt::PackTile(one), {}}, FuzzTileStore, 15);
}
