// The denied item, skill and spell lists: the rows of the tables and the
// questions of the slot panes, three tables that all stay, the retry while
// no table source exists, and the list the map view makes and deletes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SpecialServerFlag.h"
#include "panels/DeniedItemList.h"
#include "panels/PanelJoins.h"
#include "panes/MetaTable.h"
#include "support/FakeServerTables.h"
#include "support/MapViewFixture.h"
#include "support/PaneHarness.h"
#include "world/StaticEffectTables.h"

namespace {

// A table source that answers each request at once with the next of its
// tables (by index), or with "not available" once they run out.
class DeniedTablesSource : public StaticEffectTables {
 public:
  DeniedTablesSource() { Install(this); }
  void RequestTable(const char* name, TimerHandler* handler, uint32_t id) override {
    requests.push_back(name);
    const uint32_t index = next++;
    handler->OnTimer(id, index < tables.size() ? kTableReady : 1, index);
  }
  const MetaTable* GetTable(uint32_t index) override { return index < tables.size() ? tables[index].get() : nullptr; }
  bool IsReady() override { return ready; }
  MetaTable& Add() { return *tables.emplace_back(std::make_unique<MetaTable>()); }

  std::vector<std::unique_ptr<MetaTable>> tables;
  std::vector<std::string> requests;
  uint32_t next = 0;
  bool ready = true;
};

void DeniedRow(MetaTable& table, const std::string& key, const std::vector<std::string>& fields) {
  table.AppendRow(FakeServerTables::Row(key, fields));
}

struct DeniedServerCode {
  explicit DeniedServerCode(uint8_t code) { SelectedServerCode = code; }
  ~DeniedServerCode() { SelectedServerCode = 0; }
};

}  // namespace

TEST(DeniedItemList, RowsAndTheSlotPanesQuestions) {
  PaneHarness harness;
  DeniedTablesSource source;
  MetaTable& table = source.Add();
  DeniedRow(table, "0", {"1 2", "Spell", "Bolt Fire"});             // every map, servers 1 and 2
  DeniedRow(table, "5", {"abc", "Item", "Sword"});                  // no server code: denies nothing
  DeniedRow(table, "5", {"3", "item", "Sword"});                    // lower-case kind: dropped
  DeniedRow(table, "5", {"3", "Item"});                             // two fields: dropped
  DeniedRow(table, "3", {"1", "Skill", "Kick Slash\r"});            // CR ending the last name
  DeniedRow(table, "4", {"123456789012 7", "Item", "Axe"});         // a code past 32 bits: dropped
  DeniedRow(table, "4", {"8", "Item", "Bow"});                      // the same map, another server
  DeniedRow(table, "x4", {"7", "Item", "Mace"});                    // no map number: dropped
  DeniedRow(table, "99999999999", {"7", "Item", "Mace"});           // a map number past 32 bits: dropped
  DeniedRow(table, " -2;", {"7,9", "Spell", "  Ice  "});            // blanks, sign and any separator
  DeniedRow(table, "6", {"7", "Spell", std::string(2000, 'n')});    // a name longer than any buffer
  DeniedItemList list;
  EXPECT_EQ(source.requests, (std::vector<std::string>{"BItems", "BSkills", "BSpells"}));

  EXPECT_EQ(list.List(DeniedItemList::kItem)->RuleCount(), 3u);
  EXPECT_EQ(list.List(DeniedItemList::kSkill)->RuleCount(), 1u);
  EXPECT_EQ(list.List(DeniedItemList::kSpell)->RuleCount(), 3u);
  EXPECT_EQ(list.List(3), nullptr);
  EXPECT_FALSE(list.IsDenied(3, 0, 1, "Bolt"));
  EXPECT_FALSE(list.IsDenied(-1, 0, 1, "Bolt"));

  struct Case {
    int32_t kind;
    uint16_t map;
    uint8_t server;
    std::string name;
    bool denied;
  };
  const Case cases[] = {
      {DeniedItemList::kSpell, 9, 1, "Bolt", true},  // from the map-0 question
      {DeniedItemList::kSpell, 9, 2, "Fire", true},
      {DeniedItemList::kSpell, 9, 3, "Fire", false},
      {DeniedItemList::kSkill, 9, 1, "Bolt", false},  // another kind's list
      {DeniedItemList::kSpell, 9, 1, "Bolt Fire", false},
      {DeniedItemList::kItem, 5, 0, "Sword", false},
      {DeniedItemList::kItem, 5, 3, "Sword", false},
      {DeniedItemList::kSkill, 3, 1, "Slash", true},
      {DeniedItemList::kSkill, 3, 1, "Kick", true},
      {DeniedItemList::kSkill, 3, 1, "Slash\r", false},
      {DeniedItemList::kSkill, 4, 1, "Slash", false},
      {DeniedItemList::kItem, 4, 7, "Axe", true},
      {DeniedItemList::kItem, 4, 8, "Bow", true},
      {DeniedItemList::kItem, 4, 8, "Axe", false},
      {DeniedItemList::kItem, 4, 7, "Mace", false},
      {DeniedItemList::kSpell, 6, 7, std::string(2000, 'n'), true},
      {DeniedItemList::kSpell, 6, 7, std::string(1023, 'n'), false},
  };
  for (const Case& c : cases) {
    DeniedServerCode server(c.server);
    EXPECT_EQ(DeniedItemList::IsDeniedHere(c.kind, c.map, c.name.c_str()), c.denied)
        << c.kind << " " << c.map << " " << int(c.server) << " " << c.name.substr(0, 12);
  }
  // The first question alone: exactly the asked map number.
  EXPECT_FALSE(list.IsDenied(DeniedItemList::kSpell, 9, 1, "Bolt"));
  EXPECT_TRUE(list.IsDenied(DeniedItemList::kSpell, 0, 1, "Bolt"));
  EXPECT_TRUE(list.IsDenied(DeniedItemList::kSpell, -2, 9, "Ice"));
  EXPECT_FALSE(list.IsDenied(DeniedItemList::kSpell, -2, 79, "Ice"));
  EXPECT_FALSE(list.IsDenied(DeniedItemList::kSpell, 0, 1, nullptr));
}

// Each table adds its rows: the three tables together make the lists, and
// asking again starts them afresh instead of doubling them.
TEST(DeniedItemList, ThreeTablesInARowAllStay) {
  PaneHarness harness;
  DeniedTablesSource source;
  DeniedRow(source.Add(), "0", {"1", "Item", "Sword"});
  DeniedRow(source.Add(), "0", {"1", "Skill", "Kick"});
  DeniedRow(source.Add(), "0", {"1", "Spell", "Bolt"});
  DeniedServerCode server(1);
  DeniedItemList list;
  EXPECT_TRUE(DeniedItemList::IsDeniedHere(DeniedItemList::kItem, 3, "Sword"));
  EXPECT_TRUE(DeniedItemList::IsDeniedHere(DeniedItemList::kSkill, 3, "Kick"));
  EXPECT_TRUE(DeniedItemList::IsDeniedHere(DeniedItemList::kSpell, 3, "Bolt"));
  source.next = 0;
  list.RequestTables();
  for (int32_t kind = 0; kind < DeniedItemList::kKinds; ++kind) EXPECT_EQ(list.List(kind)->RuleCount(), 1u) << kind;
  // A table that is not there keeps what the others brought.
  source.next = 2;
  list.RequestTables();
  EXPECT_EQ(list.List(DeniedItemList::kSpell)->RuleCount(), 1u);
  EXPECT_EQ(list.List(DeniedItemList::kItem)->RuleCount(), 0u);
}

TEST(DeniedItemList, TheSpecialServerAsksForTheBTables) {
  PaneHarness harness;
  DeniedTablesSource source;
  SpecialServerFlag = 1;
  { DeniedItemList list; }
  SpecialServerFlag = 0;
  EXPECT_EQ(source.requests, (std::vector<std::string>{"BItemsB", "BSkillsB", "BSpellsB"}));
}

// Without a table source, or with one whose keeper does not exist yet, the
// list asks again every second on its timer; until tables come every
// question answers false.
TEST(DeniedItemList, WithoutATableSourceItRetriesEverySecond) {
  PaneHarness harness;
  DeniedServerCode server(1);
  DeniedItemList list;
  EXPECT_FALSE(list.OnTimer(2, 0, 0));
  harness.RunPasses(1, 999);
  EXPECT_FALSE(DeniedItemList::IsDeniedHere(DeniedItemList::kItem, 0, "Sword"));
  harness.RunPasses(3, 1000);
  {
    DeniedTablesSource source;
    DeniedRow(source.Add(), "0", {"1", "Item", "Sword"});
    source.ready = false;
    harness.RunPasses(3, 1000);
    EXPECT_TRUE(source.requests.empty()) << "nothing asked of a source that is not ready";
    source.ready = true;
    harness.RunPasses(1, 999);
    EXPECT_TRUE(source.requests.empty());
    harness.RunPasses(1, 1);
    EXPECT_EQ(source.requests.size(), 3u) << "asked on the next retry";
    EXPECT_TRUE(DeniedItemList::IsDeniedHere(DeniedItemList::kItem, 0, "Sword"));
    harness.RunPasses(2, 1000);
    EXPECT_EQ(source.requests.size(), 3u) << "no more retries once asked";
  }
}

// The map view makes the list when none exists and deletes it with itself.
TEST(DeniedItemList, TheMapViewMakesAndDeletesIt) {
  panels::InstallWorldJoins();
  {
    MapViewFixture map;
    DeniedItemList* made = DeniedItemList::GetInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(DeniedItemList::IsDeniedHere(DeniedItemList::kSpell, 1, "Bolt"));
  }
  EXPECT_EQ(DeniedItemList::GetInstance(), nullptr);
  {
    MapViewFixture map;
    ASSERT_NE(DeniedItemList::GetInstance(), nullptr);
    panels::RemoveWorldJoins();
    EXPECT_EQ(DeniedItemList::GetInstance(), nullptr) << "goes with the joins";
  }
  EXPECT_FALSE(DeniedItemList::IsDeniedHere(DeniedItemList::kSpell, 1, "Bolt"));
}
