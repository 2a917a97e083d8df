// The sample data set's family palettes as the palette manager and the
// canvas read them: the pond's palette reaches the water tiles and no
// others, so that only the water ripples; and the fourteen hair colours
// of character creation come from the colour ramp table, each its own
// ramp from dark to light.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "display/DirectDrawCanvas.h"
#include "display/PaletteMan.h"
#include "display/PixelTables.h"
#include "platform/Clock.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/MapSampleData.h"
#include "support/formats/PaletteSampleData.h"

namespace {

namespace ps = palette_sample;

class SamplePaletteSet : public testing::Test {
 protected:
  void SetUp() override { MakePixel = &MakePixel565; }
  void TearDown() override {
    delete palettes;
    delete dispatcher;
    PaletteMan::SetWorldHooks({});
    Canvas::ResetColorRampsForTests();
    DeleteArchives();
  }
  void Open(FastFile* archive, const char* name) {
    std::vector<qvfmt::ArchiveEntry> entries = ps::Entries(name);
    if (archive == GetMainArchive()) entries.push_back({"qorvin.pal", image_sample::DefaultPalette()});
    images.emplace_back();
    ASSERT_TRUE(qvfmt::BuildArchive(entries, qvfmt::ArchiveLayout::Plain, images.back()));
    ASSERT_EQ(archive->OpenMemory(images.back().data(), images.back().size()), 1);
  }

  std::vector<std::vector<uint8_t>> images = [] {
    std::vector<std::vector<uint8_t>> v;
    v.reserve(4);
    return v;
  }();
  PaletteMan* palettes = nullptr;
  EventDispatcher* dispatcher = nullptr;
};

int SamplePaletteLuminance(uint16_t pixel) { return 2 * (pixel >> 11) + ((pixel >> 5) & 63) + (pixel & 31); }

}  // namespace

TEST_F(SamplePaletteSet, OnlyTheWaterTilesRipple) {
  Open(GetMainArchive(), "Qorvin.dat");
  Open(GetSeoArchive(), "seo.dat");
  std::vector<int32_t> flagged;
  PaletteMan::SetWorldHooks({nullptr, nullptr, [&](int32_t tile, uint32_t) { flagged.push_back(tile); }, nullptr});
  plat::UseFakeClock(0);
  dispatcher = new EventDispatcher();
  palettes = new PaletteMan();

  // Tiles by store index (floor number - 1).
  const int32_t base = palettes->GetBaseId(PaletteMan::kTiles);
  const std::set<int32_t> water = {adventure_sample::kWaterFloorTile - 1, map_sample::kWaterFrame2Tile - 1,
                                   map_sample::kWaterFrame3Tile - 1};
  for (int32_t tile = 0; tile < map_sample::kGroundTileCount; ++tile)
    EXPECT_EQ(palettes->GetTilePaletteId(tile, 0), base + (water.count(tile) ? ps::kWaterPalette : ps::kGroundPalette))
        << "tile " << tile;
  EXPECT_EQ(std::set<int32_t>(flagged.begin(), flagged.end()), water);
  ASSERT_EQ(palettes->GetTileCycleCount(), 1) << "the dry ground's table cycles nothing";

  const uint16_t* pond = palettes->GetPalette(base + ps::kWaterPalette);
  const std::vector<uint16_t> before(pond, pond + 256);
  const std::vector<uint16_t> ground(palettes->GetPalette(base), palettes->GetPalette(base) + 256);
  palettes->ActivateTileAnimation(adventure_sample::kWaterFloorTile - 1);
  for (int tick = 0; tick < ps::kWaterCyclePeriod; ++tick) {
    plat::AdvanceFakeClock(100);
    dispatcher->RunOnce();
  }
  // One step of the ripple: the range's last blue came round to its first.
  std::vector<uint16_t> expected = before;
  std::rotate(expected.begin() + ps::kWaterCycleFirst, expected.begin() + ps::kWaterCycleLast,
              expected.begin() + ps::kWaterCycleLast + 1);
  EXPECT_EQ(std::vector<uint16_t>(pond, pond + 256), expected);
  EXPECT_NE(expected, before);
  EXPECT_EQ(std::vector<uint16_t>(palettes->GetPalette(base), palettes->GetPalette(base) + 256), ground);
}

TEST_F(SamplePaletteSet, EveryHairColourIsARampOfItsOwnFromTheTable) {
  Open(GetMainArchive(), "Qorvin.dat");
  // Reads the table; a ramp past the hair colours is not in it.
  Canvas::EnsureColorRamp(ps::kHairColourRamps);
  EXPECT_FALSE(Canvas::IsColorRampLoaded(ps::kHairColourRamps));
  std::set<std::vector<uint16_t>> ramps;
  for (int32_t n = 0; n < ps::kHairColourRamps; ++n) {
    // Loaded by the table, not filled from the default palette on demand.
    ASSERT_TRUE(Canvas::IsColorRampLoaded(n)) << n;
    const uint16_t* ramp = Canvas::GetColorRamp(n);
    for (int k = 1; k < 6; ++k)
      EXPECT_GT(SamplePaletteLuminance(ramp[k]), SamplePaletteLuminance(ramp[k - 1])) << "ramp " << n << " shade " << k;
    ramps.insert(std::vector<uint16_t>(ramp, ramp + 6));
  }
  EXPECT_EQ(ramps.size(), static_cast<size_t>(ps::kHairColourRamps));
}
