// Static map effects: the "SEffect" rows, the grids of the current map, the
// looping panes on the 50 ms clock and their placing by the map view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/LObject.h"
#include "display/EffectImagePool.h"
#include "panes/BlackHole.h"
#include "panes/MetaTable.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/formats/EfaWriter.h"
#include "support/FakeServerTables.h"
#include "support/MapViewFixture.h"
#include "support/formats/MetaTableWriter.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"
#include "world/MapGeometry.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/StaticEffectMap.h"
#include "world/StaticEffectObjectPane.h"
#include "world/StaticEffectTables.h"

namespace {

// The key names the map and the three fields give x, y and the stored value, as the tests below
// read them back through GetEffectValue.
std::unique_ptr<MetaRow> StaticEffectRow(const std::string& key, const std::vector<std::string>& fields) {
  return FakeServerTables::Row(key, fields);
}

// Only the two-field row is dropped at load; the row at x 30 is kept in map 12's records and is
// left out only when SetMap lays that map onto its 10 x 10 grid.
TEST(StaticEffectMap, RowsGiveCellsOfTheirMap) {
  PaneHarness harness;
  MetaTable table;
  table.AppendRow(StaticEffectRow("12", {"3", "4", "6"}));
  table.AppendRow(StaticEffectRow("12", {"5", "5"}));  // two fields: skipped
  table.AppendRow(StaticEffectRow("12", {"30", "1", "2"}));  // outside a 10 x 10 map
  table.AppendRow(StaticEffectRow("7", {"1", "1", "9"}));
  table.AppendRow(StaticEffectRow("12", {"0", "9", "300"}));  // later rows of a map join its records
  StaticEffectMap statics;
  statics.LoadTable(table);
  // Two maps, 7 and 12; map 12 holds three rows because rows of one map collect under the same key
  // whatever their order in the table.
  ASSERT_EQ(statics.GetRecords().size(), 2u);
  EXPECT_EQ(statics.GetRecords().at(12).size(), 3u);
  statics.SetMap(12, 10, 10);
  // The stored value is one more than the effect number: value 4 in the view test below yields
  // GetEffectNumber 3, so value 6 here is effect 5.
  EXPECT_EQ(statics.GetEffectValue(3, 4), 6) << "effect number 5";
  EXPECT_EQ(statics.GetEffectValue(0, 9), 300);
  EXPECT_EQ(statics.GetEffectValue(1, 1), StaticEffectMap::kNoEffect) << "another map's cell";
  EXPECT_EQ(statics.GetEffectValue(30, 1), StaticEffectMap::kNoEffect);
  EXPECT_EQ(statics.GetEffectValue(-1, 0), StaticEffectMap::kNoEffect);
  // A map with no records leaves every cell empty, and the presence grid takes the new 4 x 4 size,
  // so x 4 is already past its end.
  statics.SetMap(99, 4, 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(statics.GetEffectValue(x, y), StaticEffectMap::kNoEffect);
  EXPECT_FALSE(statics.SetPresent(4, 0, true)) << "the presence grid ends with the map";
}

// Maps are dumped by ascending number, 7 before 12, each as a header line, its rows as
// tab-separated key and fields in load order, then a blank line.
TEST(StaticEffectMap, TheDumpListsEveryMapsRecordsInOrder) {
  PaneHarness harness;
  MetaTable table;
  table.AppendRow(StaticEffectRow("12", {"3", "4", "6"}));
  table.AppendRow(StaticEffectRow("7", {"1", "2", "9"}));
  table.AppendRow(StaticEffectRow("12", {"0", "9", "300"}));
  auto statics = std::make_unique<StaticEffectMap>();
  statics->LoadTable(table);
  const std::string path = plat::ProgramFolder() + "/" + StaticEffectMap::kDumpFile;
  ASSERT_TRUE(statics->DumpToFile());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
  // Capacity depends on how each vector grew, so the expected text reads it from the loaded
  // records instead of fixing a number.
  const auto capacity = [&](uint16_t map) { return std::to_string(statics->GetRecords().at(map).capacity()); };
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "; map 7, vector capacity = " + capacity(7) +
                                                         "\n7\t1\t2\t9\n\n"
                                                         "; map 12, vector capacity = " +
                                                         capacity(12) + "\n12\t3\t4\t6\n12\t0\t9\t300\n\n");
  // A file that cannot be replaced stays as it was.
  statics.reset();
  // An empty map would write an empty file, which makes any change to the earlier dump easy to
  // see.
  StaticEffectMap empty;
  // With writes refused, DumpToFile reports failure and the file from the first dump must still
  // match byte for byte.
  plat::RefuseWritesForTests(path);
  EXPECT_FALSE(empty.DumpToFile());
  plat::AllowAllWritesForTests();
  std::vector<uint8_t> after;
  ASSERT_TRUE(plat::ReadWholeFile(path, after));
  EXPECT_EQ(after, bytes);
  // Once writes are allowed again, the empty map replaces the file with zero bytes.
  EXPECT_TRUE(empty.DumpToFile());
  ASSERT_TRUE(plat::ReadWholeFile(path, after));
  EXPECT_TRUE(after.empty());
}

// Each StaticEffectMap asks for the "SEffect" table when it is built; a status other than
// kTableReady loads nothing.
TEST(StaticEffectMap, TheTableAnswerLoadsRowsAndStartsTheClock) {
  PaneHarness harness;
  FakeServerTables tables;
  tables.table.AppendRow(StaticEffectRow("1", {"2", "3", "4"}));
  tables.status = 1;
  {
    StaticEffectMap statics;
    EXPECT_EQ(tables.requests, std::vector<std::string>{"SEffect"});
    EXPECT_TRUE(statics.GetRecords().empty()) << "a table that is not there is ignored";
  }
  // With the table ready the rows load at once and one timer is added to the dispatcher for the
  // static clock.
  tables.status = StaticEffectTables::kTableReady;
  const size_t timers = harness.Dispatcher()->TimerCount();
  StaticEffectMap statics;
  EXPECT_EQ(statics.GetRecords().size(), 1u);
  EXPECT_EQ(harness.Dispatcher()->TimerCount(), timers + 1);
  // One pass of kClockInterval fires that timer, and the shared clock then equals the dispatcher's
  // time.
  harness.RunPasses(1, StaticEffectMap::kClockInterval);
  EXPECT_EQ(StaticEffectMap::GetClock(), harness.Dispatcher()->Now());
}

class StaticEffectPaneFixture : public testing::Test {
 protected:
  // Two 2 x 2 frames, so a looping pane wraps after its second frame.
  static std::vector<uint8_t> TwoFrames() {
    qvfmt::EfaLayout layout;
    layout.interval = 0;
    for (int i = 0; i < 2; ++i) {
      qvfmt::EfaFrame f;
      f.width = 2;
      f.height = 2;
      f.pixels.assign(4, 0x1234);
      layout.frames.push_back(f);
    }
    return qvfmt::BuildEfa(layout);
  }
  static std::unique_ptr<EffectFrameTable> Table() {
    static const std::string text = "1\r\n0 1\r\n";
    return std::make_unique<EffectFrameTable>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  // The archive holds the effect file under the name the pool looks up, and map 3 is made current
  // with a 10 x 10 grid before any pane is built.
  StaticEffectPaneFixture() : roh(GetRohArchive(), {{"Efct001.efa", TwoFrames()}}), pool(Table()) {
    statics.SetMap(3, 10, 10);
  }
  // Purging in the destructor body destroys thrown panes while the pool, archive and statics
  // members still exist.
  ~StaticEffectPaneFixture() override { harness.Bin()->Purge(); }

  PaneHarness harness;
  qvtest::ScopedArchive roh;
  EffectImagePool pool;
  StaticEffectMap statics;
};

// A pane marks its cell in the presence grid when built, but only if its map is the current one, 3
// here.
TEST_F(StaticEffectPaneFixture, PresenceOnlyForTheCurrentMap) {
  auto* here = new StaticEffectObjectPane(0, StaticEffectObjectPane::kFrameInterval, 4, 2, 3);
  EXPECT_EQ(here->GetObjectKind(), kObjectStaticEffect);
  EXPECT_EQ(here->GetTargetId(), 0u);
  EXPECT_TRUE(statics.IsPresent(2, 4));
  auto* elsewhere = new StaticEffectObjectPane(0, StaticEffectObjectPane::kFrameInterval, 5, 2, 8);
  EXPECT_FALSE(statics.IsPresent(2, 5));
  statics.SetPresent(2, 5, true);
  harness.Bin()->ThrowPane(elsewhere);
  harness.Bin()->Purge();
  // The mark was set by hand, so this shows that destroying the map-8 pane clears nothing.
  EXPECT_TRUE(statics.IsPresent(2, 5)) << "a pane of another map leaves the grid alone";
  harness.Bin()->ThrowPane(here);
  harness.Bin()->Purge();
  EXPECT_FALSE(statics.IsPresent(2, 4));
  // A pane outside the map touches nothing.
  auto* outside = new StaticEffectObjectPane(0, StaticEffectObjectPane::kFrameInterval, 40, 40, 3);
  // Coordinates 40, 40 lie outside the 10 x 10 grid; the fixture's purge destroys this pane.
  harness.Bin()->ThrowPane(outside);
}

// Frame steps are timed from the static clock, not from the timer arguments.
TEST_F(StaticEffectPaneFixture, LoopsOnTheStaticClock) {
  auto* pane = new StaticEffectObjectPane(0, StaticEffectObjectPane::kFrameInterval, 4, 2, 3);
  // The reference lets the assertion below confirm the timer calls did not destroy the pane.
  LiveRef<LObject> ref(pane->AsObject());
  StaticEffectMap::SetClock(1000);
  pane->Start();
  EXPECT_EQ(pane->GetStartTime(), 1000u);
  EXPECT_EQ(pane->GetFrameInterval(), StaticEffectObjectPane::kFrameInterval);
  StaticEffectMap::SetClock(1050);
  pane->OnTimer(EffectObjectPane::kFrameTimer, 50, 50);
  EXPECT_EQ(pane->GetStep(), 1u);
  StaticEffectMap::SetClock(1100);
  pane->OnTimer(EffectObjectPane::kFrameTimer, 50, 50);
  // At 1100 the step would be 2, past the two frames, so it returns to 0 and the start time moves
  // to now.
  EXPECT_EQ(pane->GetStep(), 0u) << "past the last frame it starts over";
  EXPECT_EQ(pane->GetStartTime(), 1100u);
  StaticEffectMap::SetClock(1150);
  pane->OnTimer(EffectObjectPane::kFrameTimer, 50, 50);
  EXPECT_EQ(pane->GetStep(), 1u);
  ASSERT_TRUE(ref.Get());
  harness.Bin()->ThrowPane(pane);
}

// The second call adds nothing because the presence grid already marks the cell that the first
// call filled.
TEST(StaticEffectView, PlacedOnceHoweverOftenTheViewAsks) {
  MapViewFixture fixture;
  fixture.OpenMap();
  MapPane* view = fixture.View();
  ObjectList* list = view->GetObjectList();
  ASSERT_NE(list, nullptr);
  StaticEffectMap statics;
  MetaTable table;
  const Rect cells = view->GetGeometry().GetVisibleCellRect();
  // One cell in from the top-left of the visible rect keeps the effect inside the view.
  const std::string x = std::to_string(cells.left + 1), y = std::to_string(cells.top + 1);
  table.AppendRow(StaticEffectRow(std::to_string(MapViewFixture::kMapNumber), {x, y, "4"}));
  statics.LoadTable(table);
  statics.SetMap(MapViewFixture::kMapNumber, MapViewFixture::kMapWidth, MapViewFixture::kMapHeight);
  const size_t before = list->GetObjectCount();
  view->AddStaticEffectsInView();
  view->AddStaticEffectsInView();
  ASSERT_EQ(list->GetObjectCount(), before + 1);
  int32_t node = -1;
  ASSERT_TRUE(list->GetFirstInCell(cells.left + 1, cells.top + 1, &node));
  auto* pane = dynamic_cast<StaticEffectObjectPane*>(list->GetObject(node));
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetEffectNumber(), 3);
  EXPECT_TRUE(statics.IsPresent(cells.left + 1, cells.top + 1));
  fixture.DestroyView();
}

// The unchanged body must parse; the mutated copies are not checked and only have to finish.
TEST(StaticEffectRowsFuzz, Bounded) {
  PaneHarness harness;
  const std::vector<uint8_t> body = qvfmt::BuildMetaTableBody(
      {{"12", {"3", "4", "6"}}, {"12", {"5", "5"}}, {"7", {"250", "255", "65535"}}, {"12", {"0", "9", "300"}}});
  EXPECT_TRUE(FuzzStaticEffectRows(body.data(), body.size()));
  uint32_t state = 1267;
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> m = body;
    for (int e = 0; e < 3; ++e) {
      // A linear congruential step: bits above 8 choose the offset, the top byte is the new value,
      // and on the third edit the low bit may cut the body at that offset.
      state = state * 1103515245u + 12345u;
      const size_t at = m.empty() ? 0 : (state >> 8) % m.size();
      if (!m.empty()) m[at] = static_cast<uint8_t>(state >> 24);
      if (e == 2 && (state & 1)) m.resize(at);
    }
    FuzzStaticEffectRows(m.data(), m.size());
  }
}

}  // namespace
