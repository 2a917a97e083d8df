// The ground tile store: row tables, the three store layouts, the two tile
// sets, the frame remap and the cache.
#include "world/MapTileImageLib.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "display/GrafPort.h"
#include "display/ImageLib.h"
#include "display/ImageServicesBinding.h"
#include "display/PaletteMan.h"
#include "support/formats/PaletteWriter.h"
#include "support/formats/TileStoreWriter.h"
#include "world/MapTileStorage.h"
#include "world/TileTables.h"
#include "world/WorldTestSupport.h"

namespace {

using worldtest::ScopedArchive;
using Tile = std::vector<uint16_t>;

// Image services whose pixel format and second-set answer each test sets directly.
class TileServices : public ImageServices {
 public:
  int32_t PixelFormat() override { return format; }
  bool SecondTileSet() override { return second; }
  int32_t format = kPixelFormat565;
  bool second = false;
};

// Tile t of a store: index (t * 7 + x + y) % 250 + 1 inside the diamond.
std::vector<uint8_t> NumberedTile(int t) {
  return qvfmt::BmpTile([t](int x, int y) { return static_cast<uint8_t>((t * 7 + x + y) % 250 + 1); }, 255);
}
// Holds count numbered tiles starting at number salt, so tile 50 of tileas.bmp is numbered tile
// 1050.
std::vector<uint8_t> Store(int count, int salt) {
  std::vector<std::vector<uint8_t>> tiles;
  for (int t = 0; t < count; ++t) tiles.push_back(NumberedTile(t + salt));
  return qvfmt::TileStore(tiles);
}
// Palettes differ in their high byte per salt, so a tile drawn through the wrong palette fails the
// comparison.
std::vector<uint8_t> Palette(int salt) {
  return qvfmt::BuildPalette([salt](int i) { return static_cast<uint32_t>(((i + salt) & 255) << 16 | (i & 31) << 3); });
}

// The packed pixels a numbered tile should give through a palette.
Tile Expected(int t, const uint16_t* palette) {
  Tile out;
  for (uint8_t index : qvfmt::PackTile(NumberedTile(t))) out.push_back(palette[index]);
  return out;
}

class GroundTiles : public testing::Test {
 protected:
  void SetUp() override { SetImageServices(&services); }
  // Teardown runs in the reverse of Build: the library first, then palettes and frames, then the
  // services, with the archives last.
  void TearDown() override {
    lib.reset();
    delete palettes;
    delete GroundTileFrames();
    SetImageServices(nullptr);
    main.reset();
    seo.reset();
  }
  // "tilea.bmp" of 200 tiles, "tileas.bmp" of 100, a tile palette run.
  void Build(bool secondSet = true, std::vector<qvfmt::ArchiveEntry> extra = {}) {
    main = std::make_unique<ScopedArchive>(GetMainArchive(),
                                           std::vector<qvfmt::ArchiveEntry>{{"qorvin.pal", Palette(0)}});
    std::vector<qvfmt::ArchiveEntry> entries = {{"tilea.bmp", Store(200, 0)}, {"mpt.pal", Palette(40)}};
    if (secondSet) entries.push_back({"tileas.bmp", Store(100, 1000)});
    for (auto& e : extra) entries.push_back(std::move(e));
    // qorvin.pal goes into the main archive, while the tile stores and mpt.pal go into the seo
    // archive.
    seo = std::make_unique<ScopedArchive>(GetSeoArchive(), std::move(entries));
    palettes = new PaletteMan;
    lib = std::make_unique<MapTileImageLib>();
  }
  Tile Get(uint16_t i, bool* held = nullptr) {
    // The buffer starts as 0xBEEF, so any pixel GetTile leaves unwritten shows in the comparison.
    Tile out(784, 0xBEEF);
    const bool h = lib->GetTile(i, out.data());
    if (held) *held = h;
    return out;
  }
  // The palette GetTilePaletteId gives tile 0, used as the first set's expected palette.
  const uint16_t* TilePalette() { return palettes->GetPalette(palettes->GetTilePaletteId(0, 0)); }

  TileServices services;
  std::unique_ptr<ScopedArchive> main, seo;
  PaletteMan* palettes = nullptr;
  std::unique_ptr<MapTileImageLib> lib;
};

}  // namespace

TEST(MapTileRows, TablesDescribeTheDiamond) {
  MapTileImageLib lib;
  int sum = 0;
  for (int r = 0; r < MapTileImageLib::kRows; ++r) {
    // Row r starts at the sum of the widths before it and is centred in 56 pixels (left + width +
    // left = 56). Row 27 is empty, and the widths add up to 784.
    EXPECT_EQ(MapTileImageLib::RowOffset[r], sum) << r;
    EXPECT_EQ(MapTileImageLib::RowLeft[r] * 2 + MapTileImageLib::RowWidth[r], r == 27 ? 0 : 56) << r;
    EXPECT_EQ(MapTileImageLib::RowLeft[r], r == 27 ? 0 : qvfmt::TileRowLeft(r)) << r;
    sum += MapTileImageLib::RowWidth[r];
  }
  EXPECT_EQ(sum, 784);
  EXPECT_FALSE(lib.HasPrimaryStore()) << "no archive: no store";
  Tile out(784, 0xBEEF);
  EXPECT_FALSE(lib.GetTile(3, out.data()));
  // Without a store, GetTile returns false and still clears all 784 pixels.
  EXPECT_EQ(out, Tile(784, 0)) << "an uncovered tile is all transparent";
}

TEST_F(GroundTiles, TileSetsPalettesAndTheStoreEnd) {
  Build();
  ASSERT_TRUE(lib->HasPrimaryStore());
  ASSERT_TRUE(lib->HasSecondStore());
  bool held = false;
  EXPECT_EQ(Get(150, &held), Expected(150, TilePalette()));
  EXPECT_TRUE(held);

  // Bit 7: the second set with palette 0 where it holds the tile, the first
  // set with the tile's own palette beyond it.
  services.second = true;
  lib->ClearCache();
  // Tile 50 lies inside the 100-tile second store, so it is that store's tile, numbered 1050,
  // through palette 0. Tile 150 lies beyond it and falls back to the first set.
  EXPECT_EQ(Get(50), Expected(1050, palettes->GetPalette(0)));
  EXPECT_EQ(Get(150), Expected(150, TilePalette()));

  // Beyond both stores: false and transparent, whatever the buffer held.
  EXPECT_EQ(Get(200, &held), Tile(784, 0));
  EXPECT_FALSE(held);
  EXPECT_EQ(Get(200, &held), Tile(784, 0)) << "cached as transparent";
  EXPECT_FALSE(held);
  EXPECT_EQ(Get(65535), Tile(784, 0));

  PixMap m;
  ASSERT_TRUE(lib->GetTilePixMap(50, &m));
  EXPECT_EQ(m.paletteId, 0);
  EXPECT_EQ(m.bounds, (Rect{0, 0, 27, 56}));
  // The pix map covers the whole 27 by 56 rectangle, so its first pixel is a corner outside the
  // diamond, holding the fill index 255.
  EXPECT_EQ(m.pBaseAddr[0], 255) << "the rectangle, corners and all";
  ASSERT_TRUE(lib->GetTilePixMap(199, &m));
  EXPECT_EQ(m.paletteId, palettes->GetTilePaletteId(199, 0));
  // On failure the pix map's base address is cleared.
  EXPECT_FALSE(lib->GetTilePixMap(200, &m)) << "the first set's size is checked too";
  EXPECT_EQ(m.pBaseAddr, nullptr);
}

TEST_F(GroundTiles, FramesCacheAndGrowth) {
  Build(false);
  InitGroundTileFrames();
  // Frames are set by floor number, one above the tile index. Index 0 keeps its own tile even
  // though floor 1 is mapped.
  GroundTileFrames()->Set(1, 5);   // floor 1 (index 0) would show floor 5
  GroundTileFrames()->Set(3, 10);  // floor 3 (index 2) shows floor 10 (index 9)
  EXPECT_EQ(Get(0), Expected(0, TilePalette())) << "index 0 is never remapped";
  EXPECT_EQ(Get(2), Expected(9, TilePalette()));
  EXPECT_EQ(lib->EntryCount(), 1024);

  // Cached under the index: a frame change shows after an invalidation,
  // in the same buffer.
  const uint16_t* buffer = lib->CachedBuffer(2);
  GroundTileFrames()->Set(3, 11);
  EXPECT_EQ(Get(2), Expected(9, TilePalette()));
  lib->InvalidateTile(2);
  lib->InvalidateTile(60000);  // beyond the table: nothing
  EXPECT_EQ(Get(2), Expected(10, TilePalette()));
  EXPECT_EQ(lib->CachedBuffer(2), buffer);
  // Two buffers so far, for indexes 0 and 2.
  EXPECT_EQ(lib->BuffersAllocated(), 2);

  // Index 1024 is past the 1024 entries, so the table doubles to 2048.
  Get(1024);
  EXPECT_EQ(lib->EntryCount(), 2048);
  const uint16_t* first = lib->CachedBuffer(0);
  // Clearing empties every entry but keeps the buffers. Index 7 gets the first one back, and the
  // count stays at 3, for indexes 0, 2 and 1024.
  lib->ClearCache();
  EXPECT_EQ(lib->BuffersInUse(), 0);
  EXPECT_EQ(lib->CachedBuffer(0), nullptr);
  Get(7);
  EXPECT_EQ(lib->CachedBuffer(7), first) << "the first buffer ever allocated";
  EXPECT_EQ(lib->BuffersAllocated(), 3);
}

TEST_F(GroundTiles, TilesReadInPlaceAreTheCopiesAndFillTheCache) {
  Build(false);
  InitGroundTileFrames();
  GroundTileFrames()->Set(3, 10);  // floor 3 (index 2) shows floor 10 (index 9)
  const auto read = [this](uint16_t i) {
    // TilePixels points into the cache rather than copying; a null pointer becomes an empty tile
    // here.
    const uint16_t* p = lib->TilePixels(i);
    return p ? Tile(p, p + MapTileImageLib::kTilePixels) : Tile();
  };
  EXPECT_EQ(read(2), Expected(9, TilePalette())) << "read through the store first";
  EXPECT_EQ(lib->TilePixels(2), lib->CachedBuffer(2));
  EXPECT_EQ(read(2), Get(2));
  GroundTileFrames()->Set(3, 11);
  lib->InvalidateTile(2);
  EXPECT_EQ(read(2), Expected(10, TilePalette())) << "an invalidated tile is read again";
  // Indexes out of range give 784 transparent pixels, not a null pointer.
  EXPECT_EQ(read(500), Tile(784, 0)) << "beyond the store: transparent";
  EXPECT_EQ(read(65535), Tile(784, 0));
}

TEST_F(GroundTiles, PackedAndDirectStores) {
  std::vector<uint8_t> ctf = qvfmt::PackTile(NumberedTile(4));
  Tile direct(784);
  for (int k = 0; k < 784; ++k) direct[k] = static_cast<uint16_t>(k * 83);
  direct[0] = 0xFFFF;
  direct[1] = 0x07E0;
  std::vector<uint8_t> dtf = qvfmt::DtfTile(direct);
  // Bytes short of a whole tile do not count, so TileCount stays 1.
  dtf.resize(dtf.size() + 100, 0);  // a partial second tile is no tile
  Build(false, {{"tile.ctf", ctf}, {"tile.dtf", dtf}});

  CTFMapTileStorage packed("tile.ctf", 0);
  Tile out(784, 0xBEEF);
  ASSERT_TRUE(packed.ReadTile(0, out.data()));
  // The packed store holds one tile, read through tile 0's palette, so index 1 is refused.
  EXPECT_EQ(out, Expected(4, palettes->GetPalette(palettes->GetTilePaletteId(0, 0))));
  EXPECT_FALSE(packed.ReadTile(1, out.data()));

  DTFMapTileStorage dtfStore("tile.dtf");
  EXPECT_EQ(dtfStore.TileCount(), 1);
  ASSERT_TRUE(dtfStore.ReadTile(0, out.data()));
  EXPECT_EQ(out, direct) << "RGB565 is copied";
  // Under 555 each pixel is converted: green's six bits become five, so 0x07E0 gives 0x03E0, and
  // 0xFFFF gives 0x7FFF.
  services.format = kPixelFormat555;
  ASSERT_TRUE(dtfStore.ReadTile(0, out.data()));
  EXPECT_EQ(out[0], 0x7FFF);
  EXPECT_EQ(out[1], 0x03E0);
  Tile before = out;
  EXPECT_FALSE(dtfStore.ReadTile(1, out.data()));
  EXPECT_EQ(out, before) << "a refused read writes nothing";

  BMPMapTileStorage missing("nothing.bmp", 0);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_FALSE(missing.ReadTile(0, out.data()));
}

TEST(MapTileSecondSet, TheDisplayBindingAsksTheInstalledQuery) {
  // With the display binding installed, the answer comes from the installed query, and with no
  // query it is false.
  SetImageServices(DisplayImageServices());
  EXPECT_FALSE(MapUsesSecondTileSet());
  SetSecondTileSetQuery([] { return true; });
  EXPECT_TRUE(MapUsesSecondTileSet());
  SetSecondTileSetQuery(nullptr);
  EXPECT_FALSE(MapUsesSecondTileSet());
  SetImageServices(nullptr);
}
