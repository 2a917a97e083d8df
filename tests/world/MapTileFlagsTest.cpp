/*
 * Checks the static and ground tile-flag tables read from SOTP.DAT and GOTP.DAT. The tests cover
 * how each byte splits into side, draw and ground flags, where the static table ends, what absent
 * files leave behind, that loaded tables survive a second load until they are freed, and that a
 * long file is cut at the last 16-bit tile number. The tables are global, so the fixture frees
 * them around every test. Each test first puts its files into the archives with ScopedArchive,
 * then calls LoadAbsent or LoadMapViewTables to read them.
 */
#include "world/MapTileFlags.h"

#include <gtest/gtest.h>

#include "support/formats/MapFileWriter.h"
#include "world/MapViewTables.h"
#include "world/WorldTestSupport.h"

using worldtest::LogCatcher;
using worldtest::ScopedArchive;

namespace {

// The tables stay loaded until freed, so each test starts and ends with none.
class TileFlags : public testing::Test {
 protected:
  void SetUp() override { MapTileFlags::FreeAll(); }
  void TearDown() override { MapTileFlags::FreeAll(); }
};

}  // namespace

TEST_F(TileFlags, SplitsTheBytesAndEndsAtTheCount) {
  // Tile 3 (the count) is the file's last byte; tile 4 lies beyond it.
  ScopedArchive ia(GetIaArchive(), {{"SOTP.DAT", qvfmt::StaticTileFlagBytes({{1, 0x4F}, {3, 0x93}})}});
  ScopedArchive seo(GetSeoArchive(), {{"GOTP.DAT", qvfmt::GroundTileFlagBytes({{2, 0x3C}, {5, 0xF1}})}});
  MapTileFlags::LoadAbsent();
  EXPECT_EQ(MapTileFlags::StaticTileCount(), 3);
  struct Case {
    uint16_t tile;
    uint8_t sides, draw, ground;
  } cases[] = {
      {0, 0, 0, 0},          {1, 0x0F, 0x40, 0},    {2, 0, 0, 0x30},     {3, 0x03, 0x90, 0},
      {4, 0, 0, 0},          {5, 0, 0, 0xF0},       {6, 0, 0, 0},        {65535, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    EXPECT_EQ(MapTileFlags::GetStaticTileSideFlags(c.tile), c.sides);
    EXPECT_EQ(MapTileFlags::GetStaticTileDrawFlags(c.tile), c.draw);
    EXPECT_EQ(MapTileFlags::GetGroundTileFlags(c.tile), c.ground);
  }
}

// Neither table file is in its archive: the count is -1, there is no ground table, every lookup
// gives 0, and the static table's absence is logged.
TEST_F(TileFlags, MissingFiles) {
  LogCatcher log;
  ScopedArchive ia(GetIaArchive(), {{"other.dat", {1}}});
  ScopedArchive seo(GetSeoArchive(), {{"other.dat", {1}}});
  MapTileFlags::LoadAbsent();
  EXPECT_EQ(MapTileFlags::StaticTileCount(), -1);
  EXPECT_FALSE(MapTileFlags::HasGroundTable());
  for (uint16_t tile : {0, 1, 100}) {
    EXPECT_EQ(MapTileFlags::GetStaticTileSideFlags(tile), 0);
    EXPECT_EQ(MapTileFlags::GetStaticTileDrawFlags(tile), 0);
    EXPECT_EQ(MapTileFlags::GetGroundTileFlags(tile), 0);
  }
  EXPECT_TRUE(log.Warned("SOTP.DAT is not in ia.dat"));
}

TEST_F(TileFlags, LoadedTablesStayUntilFreed) {
  LogCatcher log;  // no "gndattr.tbl" here
  {
    ScopedArchive ia(GetIaArchive(), {{"SOTP.DAT", qvfmt::StaticTileFlagBytes({{2, 0x0F}})}});
    ScopedArchive seo(GetSeoArchive(), {{"GOTP.DAT", {0x10}}});
    // This call loads both tables, and leaving the block takes the files away again.
    LoadMapViewTables();
  }
  // A second map view finds them present and loads nothing.
  ScopedArchive ia(GetIaArchive(), {{"SOTP.DAT", {0x01}}});
  LoadMapViewTables();
  // The flags are still those of the first files, not the new SOTP.DAT's 0x01.
  EXPECT_EQ(MapTileFlags::GetStaticTileSideFlags(2), 0x0F);
  EXPECT_EQ(MapTileFlags::GetGroundTileFlags(1), 0x10);
  FreeMapViewTables();
  EXPECT_EQ(MapTileFlags::StaticTileCount(), -1);
  EXPECT_EQ(MapTileFlags::GetStaticTileSideFlags(2), 0);
  EXPECT_FALSE(MapTileFlags::HasGroundTable());
}

TEST_F(TileFlags, LongFileIsReadForTheTileNumbers) {
  LogCatcher log;
  // A 70000-byte file: the count stops at 65535 because a 16-bit tile number reaches no further,
  // so byte 65535 is never read and a warning is logged.
  std::vector<uint8_t> bytes(70000, 0);
  bytes[65534] = 0x02;  // tile 65535
  bytes[65535] = 0x04;  // no tile number reaches it
  ScopedArchive ia(GetIaArchive(), {{"SOTP.DAT", bytes}});
  MapTileFlags::LoadAbsent();
  EXPECT_EQ(MapTileFlags::StaticTileCount(), 65535);
  EXPECT_EQ(MapTileFlags::GetStaticTileSideFlags(65535), 0x02);
  EXPECT_TRUE(log.Warned("tiles above 65535 are ignored"));
}
