// The territory file's reader (rectangle, grids, duplicates, cut and hostile
// files) and the reachable region (chains, one-way links, foreign and
// missing current territories, a chain longer than any call stack).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "dialogs/TerritoryMap.h"
#include "support/formats/LittleEndian.h"
#include "support/formats/TerritoryMapWriter.h"

namespace {

using qvfmt::TerritoryFileRecord;

// Returns a map loaded from exactly these bytes, so each case starts from nothing.
TerritoryMap TerritoryLoaded(const std::vector<uint8_t>& bytes) {
  TerritoryMap map;
  map.Load(bytes.data(), bytes.size());
  return map;
}

// Writes each value as one 32-bit word through qvfmt::PutU32, negative values as their unsigned
// bit pattern.
std::vector<uint8_t> TerritoryWords(std::initializer_list<int32_t> words) {
  std::vector<uint8_t> out;
  for (int32_t w : words) qvfmt::PutU32(out, static_cast<uint32_t>(w));
  return out;
}

// Lists every record of the table and paints the grid, as the pane does
// after merging a list that names them all.
void TerritoryListAll(TerritoryMap& map, int32_t owner = 1) {
  for (auto& [id, record] : map.Table()) {
    record.listed = 1;
    record.owner = owner;
  }
  // Painting follows the flags, since GetTerritoryAt reads the painted grid, not the table.
  map.PaintGrid();
}

// A first word of 0 or below ends the file before any record, and fewer than four bytes hold no
// first word; every case keeps the unit rectangle {0, 0, 1, 1} with one cell holding 0.
TEST(TerritoryFile, EmptyAndEndedFilesGiveTheUnitRectangle) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"no entry", {}},
      {"first word 0", TerritoryWords({0, 1, 5, 1, 3, 4})},
      {"first word negative", TerritoryWords({-7, 0, 1, 3, 4})},
      {"fewer than four bytes", {1, 0}},
  };
  for (const auto& c : cases) {
    const TerritoryMap map = TerritoryLoaded(c.bytes);
    EXPECT_TRUE(map.Table().empty()) << c.what;
    EXPECT_EQ(map.GridRect(), (Rect{0, 0, 1, 1})) << c.what;
    EXPECT_EQ(map.GridSize(), 1u) << c.what;
    EXPECT_EQ(map.GetTerritoryAt(0, 0), 0) << c.what;
  }
  TerritoryMap missing;
  // Null data with a non-zero size still loads nothing.
  missing.Load(nullptr, 100);
  EXPECT_TRUE(missing.Table().empty());
}

TEST(TerritoryFile, NegativeCoordinatesSpanTheRectangleAndGrids) {
  TerritoryMap map = TerritoryLoaded(qvfmt::BuildTerritoryFile({{4, {9}, {{-3, 2}, {5, 7}, {0, 4}}}}));
  // Rect is top, left, bottom, right with exclusive far edges: y runs 2 to 7 and x -3 to 5, so {2,
  // -3, 8, 6}, 9 wide by 6 high, 54 cells.
  EXPECT_EQ(map.GridRect(), (Rect{2, -3, 8, 6}));
  EXPECT_EQ(map.GridSize(), 9u * 6u);
  const TerritoryRecord* r = map.Find(4);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->neighbours, std::vector<int32_t>{9});
  ASSERT_EQ(r->cells.size(), 3u);
  // Loaded records start with owner 0 and unlisted until the caller sets them.
  EXPECT_EQ(r->owner, 0);
  EXPECT_EQ(r->listed, 0);
  TerritoryListAll(map);
  EXPECT_EQ(map.GetTerritoryAt(-3, 2), 4);
  EXPECT_EQ(map.GetTerritoryAt(5, 7), 4);
  // (1, 3) lies inside the rectangle but is no record's cell, so it reads 0.
  EXPECT_EQ(map.GetTerritoryAt(1, 3), 0);
  // Lookups and writes outside the rectangle.
  EXPECT_EQ(map.GetTerritoryAt(-4, 2), 0);
  EXPECT_EQ(map.GetTerritoryAt(6, 7), 0);
  EXPECT_EQ(map.GetTerritoryAt(0, 8), 0);
  // Writes outside the rectangle are dropped, so the later reads still give 0.
  map.SetTerritoryCell(6, 2, 9);
  map.SetReachableCell(-3, 1, 1);
  EXPECT_EQ(map.GetTerritoryAt(6, 2), 0);
  EXPECT_EQ(map.GetReachableAt(-3, 1), 0);
  *map.TerritoryCellAt(5, 2) = 77;
  EXPECT_EQ(map.GetTerritoryAt(5, 2), 77);
}

TEST(TerritoryFile, DuplicateIdKeepsTheFirstAndHighestIdOwnsASharedCell) {
  TerritoryMap map = TerritoryLoaded(qvfmt::BuildTerritoryFile({
      {12, {}, {{1, 1}, {2, 1}}},
      {7, {12}, {{1, 1}, {0, 1}}},
      {7, {99}, {{9, 9}}},  // later duplicate: widens only
  }));
  // The duplicate's cell (9, 9) still widens the rectangle to bottom 10 and right 10, though its
  // record is dropped.
  EXPECT_EQ(map.GridRect(), (Rect{1, 0, 10, 10}));
  ASSERT_NE(map.Find(7), nullptr);
  EXPECT_EQ(map.Find(7)->neighbours, std::vector<int32_t>{12});
  EXPECT_EQ(map.Table().size(), 2u);
  TerritoryListAll(map);
  // Cell (1, 1) belongs to both 12 and 7; the higher id, 12, is painted.
  EXPECT_EQ(map.GetTerritoryAt(1, 1), 12) << "shared by 7 and 12";
  EXPECT_EQ(map.GetTerritoryAt(0, 1), 7);
  EXPECT_EQ(map.GetTerritoryAt(9, 9), 0) << "the duplicate's cell is never painted";
}

TEST(TerritoryFile, UnlistedRecordsAreRemovedBeforePainting) {
  TerritoryMap map = TerritoryLoaded(qvfmt::BuildTerritoryFile({{3, {}, {{0, 0}}}, {4, {}, {{1, 0}}}}));
  map.Find(4)->listed = 1;
  map.RemoveUnlisted();
  map.PaintGrid();
  EXPECT_EQ(map.Find(3), nullptr);
  EXPECT_EQ(map.GetTerritoryAt(0, 0), 0);
  EXPECT_EQ(map.GetTerritoryAt(1, 0), 4);
  // Removing a record does not shrink the rectangle, which still spans x 0 and 1.
  EXPECT_EQ(map.GridRect(), (Rect{0, 0, 1, 2})) << "the rectangle still covers the removed record";
}

TEST(TerritoryFile, EveryCutOfAFileKeepsItsWholeRecords) {
  const std::vector<TerritoryFileRecord> records = {
      {1, {2, 3}, {{0, 0}, {1, 0}}}, {2, {}, {{2, 0}}}, {3, {1}, {}}};
  const std::vector<uint8_t> whole = qvfmt::BuildTerritoryFile(records, false);
  std::vector<size_t> ends;
  // ends[k] is the byte length of the first k + 1 records, the smallest cut that keeps them all.
  for (size_t n = 1; n <= records.size(); ++n)
    ends.push_back(qvfmt::BuildTerritoryFile({records.begin(), records.begin() + static_cast<long>(n)}, false).size());
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    // An exact-size copy: reading one byte too far is an ASan error.
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
    const TerritoryMap map = TerritoryLoaded(bytes);
    size_t complete = 0;
    while (complete < ends.size() && ends[complete] <= cut) ++complete;
    EXPECT_EQ(map.Table().size(), complete) << "cut at " << cut;
  }
}

// Each record reads as words: id, neighbour count, the neighbours, cell count, then x and y per
// cell; a count that is negative or runs past the end stops reading but keeps the records already
// whole.
TEST(TerritoryFile, HostileCountsAndCoordinatesAreRefused) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> ids;  // what the table holds
    Rect rect;
  } cases[] = {
      {"negative neighbour count ends the list", TerritoryWords({5, 0, 1, 2, 3, 6, -1, 0, 0}), {5}, {3, 2, 4, 3}},
      {"negative cell count ends the list", TerritoryWords({5, 0, 1, 2, 3, 6, 0, -4, 1, 1}), {5}, {3, 2, 4, 3}},
      {"a count past the end ends the list", TerritoryWords({5, 0, 1, 2, 3, 6, INT32_MAX, 1, 1}), {5}, {3, 2, 4, 3}},
      {"cell count past the end", TerritoryWords({5, 0, 0x20000000, 1, 1}), {}, {0, 0, 1, 1}},
      {"coordinates of 2^30 refuse the record, the next is read",
       TerritoryWords({5, 0, 1, 1 << 30, 0, 6, 0, 1, 2, 3, 0}), {6}, {3, 2, 4, 3}},
      {"a negative coordinate beyond the limit", TerritoryWords({5, 0, 1, 0, -4097, 0}), {}, {0, 0, 1, 1}},
      {"the limit itself is kept", TerritoryWords({5, 0, 1, 4096, -4096, 0}), {5}, {-4096, 4096, -4095, 4097}},
      {"a map wholly beyond 1000 is not stretched back to it", TerritoryWords({5, 0, 2, 3000, 2000, 3010, 2004, 0}),
       {5}, {2000, 3000, 2005, 3011}},
      {"no terminating id", TerritoryWords({5, 0, 1, 2, 3, 6, 0, 0}), {5, 6}, {3, 2, 4, 3}},
  };
  for (const auto& c : cases) {
    const TerritoryMap map = TerritoryLoaded(c.bytes);
    std::vector<int32_t> ids;
    for (const auto& [id, record] : map.Table()) ids.push_back(id);
    EXPECT_EQ(ids, c.ids) << c.what;
    EXPECT_EQ(map.GridRect(), c.rect) << c.what;
  }
}

// Two one-cell records set the span: -500 to 523 is 1,024 wide and loads, -500 to 524 is 1,025 and
// empties the map, as does a height of 1,201.
TEST(TerritoryFile, AGridBeyondTheCapGivesAnEmptyMap) {
  const struct {
    int32_t lowX, highX, lowY, highY;
    bool empty;
  } cases[] = {
      {-500, 523, 0, 0, false},   // 1,024 wide
      {-500, 524, 0, 0, true},    // 1,025 wide
      {0, 0, -600, 600, true},    // 1,201 high
      {-4096, 4096, -4096, 4096, true},
  };
  for (const auto& c : cases) {
    const TerritoryMap map =
        TerritoryLoaded(qvfmt::BuildTerritoryFile({{1, {}, {{c.lowX, c.lowY}}}, {2, {}, {{c.highX, c.highY}}}}));
    EXPECT_EQ(map.Table().empty(), c.empty) << c.lowX << ".." << c.highX << " x " << c.lowY << ".." << c.highY;
    if (c.empty) {
      EXPECT_EQ(map.GridRect(), (Rect{0, 0, 1, 1}));
    }
  }
}

TEST(TerritoryFile, FixedOwners) {
  // Ids 1, 61, 75 and 114 have fixed owners 1, 4, 3 and 2; their neighbours 0, 2, 60 and 113, and
  // -1, have none.
  const int32_t ids[] = {1, 61, 75, 114, 0, 2, 60, 113, -1};
  const int32_t owners[] = {1, 4, 3, 2, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(TerritoryMap::GetFixedOwner(ids[i]), owners[i]) << ids[i];
}

// Territories 1 to 4 in a row of cells, each one cell: x = id.
TerritoryMap TerritoryRow(const std::vector<TerritoryFileRecord>& records, const std::vector<int32_t>& owners) {
  TerritoryMap map = TerritoryLoaded(qvfmt::BuildTerritoryFile(records));
  for (auto& [id, record] : map.Table()) {
    record.listed = 1;
    // owners is indexed by id - 1, so the records must use ids 1 to owners.size().
    record.owner = owners[static_cast<size_t>(id - 1)];
  }
  map.PaintGrid();
  return map;
}

std::vector<int32_t> TerritoryReachable(const TerritoryMap& map) {
  return std::vector<int32_t>(map.ReachableSet().begin(), map.ReachableSet().end());
}

// UpdateReachable(current, 1) starts at current and follows neighbour links only into territories
// owned by 1: in the first case B is owned by 2, so neither B nor C, reached only through B,
// joins.
TEST(TerritoryReach, RegionFollowsLinksOverTheWantedOwner) {
  const struct {
    const char* what;
    std::vector<TerritoryFileRecord> records;
    std::vector<int32_t> owners;  // of ids 1 to 4
    int32_t current;
    std::vector<int32_t> reachable;
  } cases[] = {
      {"chain A -> B -> C with B held by another side",
       {{1, {2}, {{1, 0}}}, {2, {3}, {{2, 0}}}, {3, {2}, {{3, 0}}}, {4, {}, {{4, 0}}}}, {1, 2, 1, 1}, 1, {1}},
      {"the same chain held throughout",
       {{1, {2}, {{1, 0}}}, {2, {3}, {{2, 0}}}, {3, {2}, {{3, 0}}}, {4, {}, {{4, 0}}}}, {1, 1, 1, 1}, 1, {1, 2, 3}},
      {"one-way link: A leads to B", {{1, {2}, {{1, 0}}}, {2, {}, {{2, 0}}}, {3, {}, {{3, 0}}}, {4, {}, {{4, 0}}}},
       {1, 1, 1, 1}, 1, {1, 2}},
      {"one-way link: B does not lead back", {{1, {2}, {{1, 0}}}, {2, {}, {{2, 0}}}, {3, {}, {{3, 0}}}, {4, {}, {{4, 0}}}},
       {1, 1, 1, 1}, 2, {2}},
      {"current held by another side", {{1, {2}, {{1, 0}}}, {2, {1}, {{2, 0}}}, {3, {}, {{3, 0}}}, {4, {}, {{4, 0}}}},
       {3, 1, 1, 1}, 1, {1}},
      {"a link to a missing id and a cycle", {{1, {9, 2}, {{1, 0}}}, {2, {1, 2}, {{2, 0}}}, {3, {}, {{3, 0}}},
        {4, {}, {{4, 0}}}}, {1, 1, 1, 1}, 2, {1, 2}},
  };
  // Case five keeps current 1 though it is owned by 3, but follows none of its links; case six
  // ignores the link to missing id 9 and visits the cycle 1, 2 and the self-link once.
  for (const auto& c : cases) {
    TerritoryMap map = TerritoryRow(c.records, c.owners);
    map.UpdateReachable(c.current, 1);
    EXPECT_EQ(TerritoryReachable(map), c.reachable) << c.what;
    // The reachable mask holds 1 exactly on the cells of reachable territories.
    for (int32_t x = 1; x <= 4; ++x) {
      const bool in = std::find(c.reachable.begin(), c.reachable.end(), x) != c.reachable.end();
      EXPECT_EQ(map.GetReachableAt(x, 0), in ? 1 : 0) << c.what << ", cell " << x;
    }
  }
}

TEST(TerritoryReach, CurrentMissingFromTheTableStandsAloneWithAnEmptyMask) {
  TerritoryMap map = TerritoryRow({{1, {2}, {{1, 0}}}, {2, {}, {{2, 0}}}}, {1, 1});
  // A current id absent from the table still forms the set on its own, but no cell is marked.
  map.UpdateReachable(42, 1);
  EXPECT_EQ(TerritoryReachable(map), std::vector<int32_t>{42});
  for (int32_t x = 1; x <= 2; ++x) EXPECT_EQ(map.GetReachableAt(x, 0), 0);
  map.UpdateReachable(0, 1);
  EXPECT_EQ(TerritoryReachable(map), std::vector<int32_t>{0});
}

TEST(TerritoryReach, AChainOfEveryTerritoryNeedsNoDeepStack) {
  // 60,000 territories on one cell, each leading to the next: a walk that
  // recursed once per territory would run out of stack under ASan.
  constexpr int32_t kChain = 60000;
  std::vector<TerritoryFileRecord> records;
  records.reserve(kChain);
  for (int32_t id = 1; id <= kChain; ++id) records.push_back({id, {id + 1}, {{0, 0}}});
  TerritoryMap map = TerritoryLoaded(qvfmt::BuildTerritoryFile(records));
  // Only the owners are set and the grid is not painted; the walk needs nothing more than the
  // table's links and owners.
  for (auto& [id, record] : map.Table()) record.owner = 1;
  map.UpdateReachable(1, 1);
  // The last territory links to 60,001, which is absent, so the set holds exactly the 60,000
  // records.
  EXPECT_EQ(map.ReachableSet().size(), static_cast<size_t>(kChain));
}

}  // namespace
