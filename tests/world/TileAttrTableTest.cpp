/*
 * Checks the tile attribute table, which parses text from the format writer into shade entries
 * that each carry tile ranges; a lookup by tile returns the shade of the last entry that covers
 * it. Slot storage grows on lookup in steps of 1024 up to 65536. Ranges past the tile numbers are
 * clamped, or dropped when they lie wholly outside. GetTileAttr skips shades of other types and
 * shades of value 0, while GetTileAttrAny reports the stored record. The last test drives the
 * process-wide table loaded from gndattr.tbl, calling DeleteCurrent before and after so no table
 * leaks between tests.
 */
#include "world/TileAttrTable.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/table/table.h"
#include "support/formats/MapFileWriter.h"
#include "world/WorldTestSupport.h"

using worldtest::LogCatcher;
using worldtest::ScopedArchive;

namespace {

bool Load(TileAttrTable& t, const std::string& text) {
  // The text is passed together with its length, so it needs no terminator.
  return t.LoadFromBuffer(text.data(), static_cast<int32_t>(text.size()));
}

qvfmt::TileAttrSet Set(int red, int64_t depth, std::vector<std::pair<int64_t, int64_t>> ranges) {
  qvfmt::TileAttrSet s;
  // The shade's fifth field comes back as the record's value, as the archive test shows with depth
  // 9.
  s.shades.push_back({red, 2, 3, 4, depth});
  s.ranges = std::move(ranges);
  return s;
}

// The red byte of the tile's shade, -1 without one.
int Red(TileAttrTable& t, uint16_t tile) {
  TileAttrRecord r;
  return t.GetTileAttr(tile, r) ? r.b[0] : -1;
}

}  // namespace

TEST(TileAttrTable, RangesAndLaterEntries) {
  TileAttrTable t;
  // Tile 8 lies in both entries and gets the later red, 20. The reversed range 12..11 covers no
  // tile.
  ASSERT_TRUE(Load(t, qvfmt::TileAttrText({Set(10, 5, {{3, 3}, {6, 8}, {12, 11}}), Set(20, 5, {{8, 9}})})));
  struct Case {
    uint16_t tile;
    int red;
  } cases[] = {{2, -1}, {3, 10}, {4, -1}, {6, 10}, {7, 10}, {8, 20}, {9, 20}, {10, -1}, {11, -1}, {12, -1}};
  for (const Case& c : cases) EXPECT_EQ(Red(t, c.tile), c.red) << c.tile;
  EXPECT_EQ(t.SlotCount(), 1024u);
  // The empty record and one chain per entry.
  EXPECT_EQ(t.ChainCount(), 3u);
}

TEST(TileAttrTable, SlotsGrowInSteps) {
  TileAttrTable t;
  EXPECT_EQ(t.SlotCount(), 0u);
  EXPECT_EQ(Red(t, 5), -1);
  EXPECT_EQ(t.SlotCount(), 1024u);
  EXPECT_EQ(Red(t, 5000), -1);
  // Slots grow in steps of 1024 until they cover the tile: 5000 needs 5120, and 65535 needs 65536.
  EXPECT_EQ(t.SlotCount(), 5120u) << "a lookup grows the table";
  EXPECT_EQ(Red(t, 65535), -1);
  EXPECT_EQ(t.SlotCount(), 65536u);
}

TEST(TileAttrTable, HugeRangesAreKeptToTileNumbers) {
  LogCatcher log;
  TileAttrTable t;
  ASSERT_TRUE(Load(t, qvfmt::TileAttrText({Set(30, 1, {{65530, 2147483647}})})));
  // The range up to 2147483647 is clamped to 65535, so the slots stop at 65536.
  EXPECT_EQ(t.SlotCount(), 65536u);
  EXPECT_EQ(Red(t, 65535), 30);
  EXPECT_EQ(Red(t, 65529), -1);
  EXPECT_TRUE(log.Warned("kept to 65530..65535"));
  // Ranges the text parser cannot give, straight to the table.
  TableRange negative{-5, 2, nullptr};
  TableRange beyond{70000, 80000, &negative};
  TableAttr shade{1, {40, 0, 0, 0}, 3, nullptr};
  // 70000..80000 lies wholly past the tile numbers and adds nothing, and -5..2 is clamped to 0..2.
  // Tile 65535 keeps red 30.
  t.AddEntry(&shade, &beyond);
  EXPECT_EQ(Red(t, 0), 40);
  EXPECT_EQ(Red(t, 2), 40);
  EXPECT_EQ(Red(t, 3), -1);
  EXPECT_EQ(Red(t, 65535), 30);
}

TEST(TileAttrTable, ShadeQueries) {
  TileAttrTable t;
  TableAttr zeroShade{1, {7, 8, 9, 10}, 0, nullptr};
  TableAttr other{2, {1, 1, 1, 1}, 5, &zeroShade};
  TableRange five{5, 5, nullptr};
  t.AddEntry(&other, &five);
  TileAttrRecord r;
  EXPECT_FALSE(t.GetTileAttr(5, r)) << "other types and value 0 do not shade";
  r.value = 99;
  // GetTileAttrAny reports the type-1 record behind the type-2 one even though its value is 0. It
  // overwrites the value 99 and copies that record's bytes.
  t.GetTileAttrAny(5, r);
  EXPECT_EQ(r.type, 1u);
  EXPECT_EQ(r.value, 0u);
  EXPECT_EQ(std::vector<int>(r.b, r.b + 4), (std::vector<int>{7, 8, 9, 10})) << "the raw bytes are kept";

  // No attributes: value 0, bytes untouched.
  TileAttrRecord none;
  none.b[0] = 77;
  none.value = 5;
  t.GetTileAttrAny(6, none);
  EXPECT_EQ(none.value, 0u);
  EXPECT_EQ(none.b[0], 77);
}

TEST(TileAttrTable, EntriesWithoutRangesAreSkipped) {
  TileAttrTable t;
  ASSERT_TRUE(Load(t, qvfmt::TileAttrText({Set(50, 2, {}), Set(51, 2, {{2, 2}})})));
  // The entry without ranges makes no chain, which leaves the empty record plus one.
  EXPECT_EQ(t.ChainCount(), 2u);
  EXPECT_EQ(Red(t, 1), -1);
  EXPECT_EQ(Red(t, 2), 51);
}

TEST(TileAttrTable, ProcessTableFromTheArchive) {
  TileAttrTable::DeleteCurrent();
  TileAttrRecord r;
  r.b[1] = 66;
  {
    LogCatcher log;
    // The text '[' followed by 'x' fails to load, and the warning names the file.
    ScopedArchive seo(GetSeoArchive(), {{"gndattr.tbl", {'[', 'x'}}});
    TileAttrTable::LoadCurrent();
    EXPECT_EQ(TileAttrTable::Current(), nullptr) << "a text that does not parse leaves no table";
    EXPECT_TRUE(log.Warned("gndattr.tbl"));
    EXPECT_FALSE(TileAttrTable::QueryTileAttr(1, r));
    r.value = 3;
    TileAttrTable::QueryTileAttrAny(1, r);
    EXPECT_EQ(r.value, 0u);
    EXPECT_EQ(r.b[1], 66);
  }
  const std::string text = qvfmt::TileAttrText({Set(60, 9, {{1, 2}})});
  ScopedArchive seo(GetSeoArchive(), {{"gndattr.tbl", std::vector<uint8_t>(text.begin(), text.end())}});
  TileAttrTable::LoadCurrent();
  ASSERT_NE(TileAttrTable::Current(), nullptr);
  EXPECT_TRUE(TileAttrTable::QueryTileAttr(2, r));
  EXPECT_EQ(r.b[0], 60);
  EXPECT_EQ(r.value, 9u);
  // DeleteCurrent drops the table, and queries fail again afterwards.
  TileAttrTable::DeleteCurrent();
  EXPECT_FALSE(TileAttrTable::QueryTileAttr(2, r));
}
