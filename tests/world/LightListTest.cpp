// The "Light" table: map and profile rows, the lookup by time, the bounded
// number reading, and the map view's tint and light map from the list, with
// the table answered, refused or not yet there.
#include "world/LightList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panes/BlackHole.h"
#include "panes/MetaTable.h"
#include "panes/MetaTableManager.h"
#include "support/MapViewFixture.h"
#include "support/formats/MetaTableWriter.h"
#include "world/MapPane.h"

namespace {

// Map rows name a profile, and a profile's rows are its name alone or its name plus an underscore
// suffix, whose fields are start, end, level, red, green and blue, with an optional seventh. Map 3
// names a profile of short rows only, and map 9 names one with no rows at all.
std::vector<qvfmt::MetaRowContents> LightListRows() {
  return {
      {"12", {"dusk"}},
      {"12", {"day"}},  // the first row of a map counts
      {"7x", {"day"}},
      {"8", {}},        // no field: ignored
      {"dusk_1", {"0", "10", "20", "1", "2", "3"}},
      {"dusk_2", {"5", "24", "21", "4", "5", "6", "D"}},
      {"day", {"0", "24", "30", "7", "8", "9", "d"}},
      {"short", {"1", "2"}},  // fewer than three fields: ignored
      {"3", {"short"}},
      {"three", {"0", "24", "22"}},
      {"4", {"three"}},
      {"five", {"0", "24", "23", "40", "50"}},
      {"5", {"five"}},
      {"9", {"nothing"}},
  };
}

// The rows are built into table bytes and parsed back, so Parse gets a MetaTable the way the table
// parser makes one.
std::unique_ptr<MetaTable> LightListTable(const std::vector<qvfmt::MetaRowContents>& rows) {
  const std::vector<uint8_t> body = qvfmt::BuildMetaTableBody(rows);
  return ParseMetaTableBody(body.data(), body.size());
}

}  // namespace

TEST(LightListParse, MapsProfilesAndTheFirstCoveringEntry) {
  MapViewFixture f;
  LightList list;
  std::unique_ptr<MetaTable> table = LightListTable(LightListRows());
  ASSERT_NE(table, nullptr);
  list.Parse(table.get());
  struct Case {
    const char* name;
    int32_t map;
    int32_t time;
    bool found;
    uint8_t level, red, green, blue;
    bool lightMap;
  };
  // Time 7 lies in dusk_1 (0 to 10) and in dusk_2 (5 to 24); the earlier row, dusk_1, gives level
  // 20 and colours 1, 2, 3.
  const Case cases[] = {
      {"dusk_1 covers 0-10", 12, 3, true, 20, 1, 2, 3, true},
      {"both cover 7: the earlier row", 12, 7, true, 20, 1, 2, 3, true},
      {"dusk_2 extends dusk; \"D\" is day", 12, 20, true, 21, 4, 5, 6, false},
      {"a seventh field other than \"D\"", 7, 3, true, 30, 7, 8, 9, true},
      {"outside every range", 12, 25, false, 0, 0, 0, 0, false},
      {"a map without a row", 13, 3, false, 0, 0, 0, 0, false},
      {"a map row without a field", 8, 3, false, 0, 0, 0, 0, false},
      {"a profile of short rows only", 3, 1, false, 0, 0, 0, 0, false},
      {"three fields: colours 0", 4, 1, true, 22, 0, 0, 0, true},
      {"five fields: blue 0", 5, 1, true, 23, 40, 50, 0, true},
      {"a profile with no rows", 9, 1, false, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t r = 0, g = 0, b = 0, level = 0;
    bool lightMap = false;
    // The outputs are checked only when Lookup reports an entry found.
    ASSERT_EQ(list.Lookup(c.map, c.time, &r, &g, &b, &level, &lightMap), c.found);
    if (!c.found) continue;
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(r, c.red);
    EXPECT_EQ(g, c.green);
    EXPECT_EQ(b, c.blue);
    EXPECT_EQ(lightMap, c.lightMap);
  }
  EXPECT_EQ(list.MapCount(), 6u);  // 12, 7 ("7x"), 3, 4, 5 and 9; "8" has no field
  // Parsing a null table empties both the map and the profile lists.
  list.Parse(nullptr);
  EXPECT_EQ(list.MapCount(), 0u);
  EXPECT_EQ(list.ProfileCount(), 0u);
}

TEST(LightListParse, NumbersAreReadWithinBounds) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Null, empty or non-digit text reads as 0, leading spaces are skipped and trailing text
  // ignored, and a number past the int32 range stops at its nearer limit.
  const Case cases[] = {
      {nullptr, 0},         {"", 0},          {"abc", 0},    {"  42x", 42},
      {"-7", -7},           {"+9", 9},        {"2147483647", 2147483647},
      {"99999999999999999999", 2147483647},   {"-99999999999999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(LightFieldNumber(c.text), c.value);
  }
}

TEST(LightListTable, WithoutAManagerItAsksAgainEverySecond) {
  MapViewFixture f;
  // No MetaTableManager exists, so the table can never be asked for.
  ASSERT_EQ(MetaTableManager::GetInstance(), nullptr);
  LightList list;
  EXPECT_EQ(MapLightTables::Current(), &list);
  EXPECT_NE(list.Status(), MapLightTables::kTableReady);
  const size_t timers = f.Harness().Dispatcher()->TimerCount();
  f.Run(1, 1000);
  // After a second the timer count is unchanged: the one timer fired and was armed again, not
  // dropped.
  EXPECT_EQ(f.Harness().Dispatcher()->TimerCount(), timers);  // re-armed
  EXPECT_FALSE(list.IsLoaded());
  EXPECT_FALSE(list.OnTimer(7, 0, 0));
}

TEST(LightListTable, ARefusedTableLeavesTheViewUntintedAndTheLightMapWanted) {
  MapViewFixture f;
  f.OpenMap();
  // A refused table still counts as answered: one pass loads the list with no entries.
  auto* manager = new MetaTableManager;  // this edition refuses every table
  {
    LightList list;
    EXPECT_FALSE(list.IsLoaded());
    f.Run(1);
    EXPECT_TRUE(list.IsLoaded());
    EXPECT_EQ(list.Status(), MapLightTables::kTableReady);
    // The tint set beforehand is cleared by UpdateLight, since no entry covers this map.
    f.View()->SetTint(1, 2, 3, 4);
    f.View()->UpdateLight(0);
    uint8_t r = 9, g = 9, b = 9, level = 0;
    f.View()->GetTint(&r, &g, &b, &level);
    EXPECT_EQ(level, MapLight::kNoTint);
    EXPECT_EQ(r, 0);
    // No entry: the light map counts as wanted, so the map's own loads.
    EXPECT_TRUE(f.View()->GetLight().IsLoaded());
    // Two more seconds pass; the list asks no more, so the cleared tint stays.
    f.Run(2, 1000);
    f.View()->GetTint(&r, &g, &b, &level);
    EXPECT_EQ(level, MapLight::kNoTint);  // no retry blackens it later
  }
  BlackHole::DestroyPaneNow(manager);
}

TEST(LightListTable, AnAnsweredTableTintsTheViewAndLoadsItsLightMap) {
  MapViewFixture f;
  f.OpenMap();
  auto* manager = new MetaTableManager;
  // With input registered, the link data below reaches the manager, which stores the "Light" table
  // it carries.
  manager->RegisterInput(nullptr, nullptr);
  std::vector<uint8_t> packet = qvfmt::BuildMetaTablePacket(
      "Light", qvfmt::BuildMetaTableBody({{"1", {"night"}},
                                          {"night_a", {"0", "8", "12", "10", "20", "30"}},
                                          {"night_b", {"9", "24", "28", "1", "1", "1", "D"}}}));
  Event e;
  e.kind = kLinkData;
  e.buffer = packet.data();
  e.length = static_cast<int32_t>(packet.size());
  f.Harness().Dispatcher()->Dispatch(e);
  ASSERT_EQ(manager->GetTableCount(), 1u);
  {
    LightList list;
    // The answer is handed in directly through the answer timer, without waiting for a dispatcher
    // pass.
    list.OnTimer(LightList::kAnswerTimer, MetaTableManager::kTableReady, 0);
    ASSERT_TRUE(list.IsLoaded());
    struct Case {
      const char* name;
      uint8_t hour;
      uint8_t level, red;
      bool loaded;
    };
    // The slot is twice the hour: hour 3 gives slot 6, inside night_a's 0 to 8 (level 12, red 10);
    // hour 12 gives slot 24, inside night_b's 9 to 24, whose "D" leaves the light map unloaded.
    const Case cases[] = {
        {"hour 3 is slot 6: night_a, light map", 3, 12, 10, true},
        {"hour 12 is slot 24: night_b, day", 12, 28, 1, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      f.View()->SetHour(c.hour);
      f.View()->UpdateLight(0);
      uint8_t r = 0, g = 0, b = 0, level = 0;
      f.View()->GetTint(&r, &g, &b, &level);
      EXPECT_EQ(level, c.level);
      EXPECT_EQ(r, c.red);
      EXPECT_EQ(f.View()->GetLight().IsLoaded(), c.loaded);
    }
    // Answered once; a later answer changes nothing.
    list.OnTimer(LightList::kAnswerTimer, MetaTableManager::kNotAvailable, 0);
    uint8_t level = 0;
    // Lookup accepts null for outputs not wanted; map 1 at time 0 still finds night_a's level 12.
    EXPECT_TRUE(list.Lookup(1, 0, nullptr, nullptr, nullptr, &level, nullptr));
    EXPECT_EQ(level, 12);
  }
  // Input is unregistered before the manager is destroyed.
  manager->UnregisterInput();
  BlackHole::DestroyPaneNow(manager);
}

TEST(LightListTable, TheMapViewMakesTheListAndDeletesItWithItself) {
  MapViewFixture::Options options;
  // With the fixture's own tables off, the map view must make the light list itself.
  options.fakeLightTables = false;
  auto* manager = new MetaTableManager;  // this edition refuses every table
  {
    MapViewFixture f(options);
    f.OpenMap();
    // The view's list is the singleton, and it is also the current light table source.
    LightList* list = LightList::GetInstance();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(MapLightTables::Current(), list);
    f.Run(1);
    EXPECT_TRUE(list->IsLoaded());
    f.View()->SetTint(1, 2, 3, 4);
    f.View()->UpdateLight(0);
    uint8_t r = 9, g = 9, b = 9, level = 0;
    f.View()->GetTint(&r, &g, &b, &level);
    EXPECT_EQ(level, MapLight::kNoTint);
    // Destroying the view deletes the list and clears both the singleton and the current source.
    f.DestroyView();
    EXPECT_EQ(LightList::GetInstance(), nullptr);
    EXPECT_EQ(MapLightTables::Current(), nullptr);
  }
  BlackHole::DestroyPaneNow(manager);
  // Another source of the table in place: the view leaves it alone.
  MapViewFixture f;
  EXPECT_EQ(LightList::GetInstance(), nullptr);
  EXPECT_EQ(MapLightTables::Current(), &f.Tables());
}
