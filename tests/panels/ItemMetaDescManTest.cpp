// The item descriptions: the table request and its answers, the parse of
// the rows, the slot cache and the dump file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "panels/DescPane.h"
#include "panels/ItemMetaDescMan.h"
#include "panels/ItemPane.h"
#include "panes/TextEditPane.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/FakeServerTables.h"
#include "support/PaneHarness.h"
#include "support/PanelHarness.h"

namespace {

// Yields three parsed entries, Bell, Cap and Sword. Rows with fewer than two fields, repeats of a
// name and null rows add nothing.
void FillItemDescTable(MetaTable& table) {
  table.AppendRow(FakeServerTables::Row("Sword", {"12", "A sharp sword"}));
  table.AppendRow(FakeServerTables::Row("Sword", {"13", "The second row"}));  // the first stays
  table.AppendRow(FakeServerTables::Row("Stone", {"5"}));                     // one field: skipped
  table.AppendRow(FakeServerTables::Row("Bell", {"99999", "Rings"}));         // saturates
  table.AppendRow(FakeServerTables::Row("Cap", {"", ""}));
  table.AppendRow(nullptr);  // an empty slot of the table
}

// Constructing the manager asks the fake tables for "SItemDes" with id 0x1234. Because the table
// is already filled, the entries are parsed during construction.
TEST(ItemMetaDescMan, TheReadyTableIsParsedFirstNameKeptShortRowsSkipped) {
  PaneHarness harness;
  FakeServerTables tables;
  FillItemDescTable(tables.table);
  ItemMetaDescMan descriptions;
  EXPECT_EQ(tables.requests, std::vector<std::string>{"SItemDes"});
  EXPECT_EQ(tables.ids, std::vector<uint32_t>{0x1234});
  EXPECT_EQ(descriptions.EntryCount(), 3u);
  const ItemDescEntry* sword = descriptions.Lookup("Sword");
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->id, 12);
  EXPECT_EQ(sword->description, "A sharp sword");
  ASSERT_NE(descriptions.Lookup("Bell"), nullptr);
  // An id of 99999 does not fit in 16 bits and is clamped to 65535.
  EXPECT_EQ(descriptions.Lookup("Bell")->id, 65535);
  ASSERT_NE(descriptions.Lookup("Cap"), nullptr);
  // An empty id field parses as 0.
  EXPECT_EQ(descriptions.Lookup("Cap")->id, 0);
  EXPECT_EQ(descriptions.Lookup("Stone"), nullptr);
  EXPECT_EQ(descriptions.Lookup("sword"), nullptr) << "names compare bytewise";
  // Timer id 7 is not the manager's table timer, so OnTimer reports it as not handled.
  EXPECT_FALSE(descriptions.OnTimer(7, 0, 0));
}

TEST(ItemMetaDescMan, NoSourceOrATableThatIsNotThereLeavesTheTableEmpty) {
  PaneHarness harness;
  {
    // With no FakeServerTables present, the manager has nowhere to ask and stays empty.
    ItemMetaDescMan descriptions;
    EXPECT_EQ(descriptions.EntryCount(), 0u);
  }
  FakeServerTables tables;
  FillItemDescTable(tables.table);
  // A nonzero status makes the request report that no table is there, so nothing is parsed even
  // though rows exist.
  tables.status = 1;
  ItemMetaDescMan descriptions;
  EXPECT_EQ(tables.requests.size(), 1u);
  EXPECT_EQ(descriptions.EntryCount(), 0u);
  // The table timer is handled, but index 5 names no table, so still nothing loads.
  EXPECT_TRUE(descriptions.OnTimer(ItemMetaDescMan::kTableTimer, 0, 5)) << "an index naming no table";
  EXPECT_EQ(descriptions.EntryCount(), 0u);
}

TEST(ItemMetaDescMan, TheSlotCacheHoldsUntilANewSlotPaneForgetsIt) {
  PaneHarness harness;
  MetaTable table;
  FillItemDescTable(table);
  ItemMetaDescMan descriptions;
  // LoadTable parses a table directly, without going through a request.
  descriptions.LoadTable(table);
  EXPECT_FALSE(descriptions.IsKnown(3));
  EXPECT_EQ(descriptions.LookupForSlot(3, "Sword"), descriptions.Lookup("Sword"));
  EXPECT_TRUE(descriptions.IsKnown(3));
  // Once a slot is cached, its answer stays fixed whatever name is passed.
  EXPECT_EQ(descriptions.LookupForSlot(3, "Bell"), descriptions.Lookup("Sword")) << "answered from the cache";
  EXPECT_EQ(descriptions.LookupForSlot(4, "Stone"), nullptr);
  // A failed lookup is cached as known, with a null entry.
  EXPECT_TRUE(descriptions.IsKnown(4)) << "no entry is known too";
  descriptions.ForgetSlot(3);
  EXPECT_FALSE(descriptions.IsKnown(3));
  EXPECT_EQ(descriptions.CachedEntry(3), nullptr);
  EXPECT_EQ(descriptions.LookupForSlot(3, "Bell"), descriptions.Lookup("Bell"));
  // Slots 61 and -1 are never cached, so every lookup for them searches by name.
  EXPECT_EQ(descriptions.LookupForSlot(61, "Bell"), descriptions.Lookup("Bell"));
  EXPECT_FALSE(descriptions.IsKnown(61));
  EXPECT_FALSE(descriptions.IsKnown(-1));
}

// DumpTable writes one line per entry, sorted bytewise by name: name, decimal id and description,
// separated by tabs and ending in CRLF.
TEST(ItemMetaDescMan, DumpTableWritesNameOrderedLinesOrNothing) {
  PaneHarness harness;
  MetaTable table;
  FillItemDescTable(table);
  ItemMetaDescMan descriptions;
  descriptions.LoadTable(table);
  ASSERT_TRUE(descriptions.DumpTable());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(plat::PathForWrite("IDDump.txt"), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Bell\t65535\tRings\r\nCap\t0\t\r\nSword\t12\tA sharp sword\r\n");

  const std::string path = plat::PathForWrite("IDDump.txt");
  plat::RemoveFile(path);
  // With the write refused, DumpTable returns false.
  plat::RefuseWritesForTests(path);
  EXPECT_FALSE(descriptions.DumpTable());
  plat::AllowAllWritesForTests();
  EXPECT_TRUE(harness.WrittenFiles().empty());
}

TEST(ItemMetaDescMan, IsTheSlotsDescriptionBoxWhileItLives) {
  PanelHarness h;
  FakeServerTables tables;
  tables.table.AppendRow(FakeServerTables::Row("Potion", {"3", "Heals"}));
  {
    ItemMetaDescMan descriptions;
    // A living manager installs itself as the current description box and removes itself when
    // destroyed.
    EXPECT_EQ(ItemDescriptionBox::Current(), &descriptions);
    auto* slot = new InvItemPane(3, 0x8003, "Potion", 1, 0, 2, 5, 0);
    h.Attach(slot, Rect{300, 200, 332, 232});
    Event move;
    move.kind = kMouseMove;
    move.v = 5;
    move.h = 6;
    slot->OnMouseEvent(move);
    ASSERT_TRUE(DescPane::Exists());
    EXPECT_EQ(descriptions.Owner(), slot);
    // "2 / 5" comes from the slot's sixth and seventh constructor values. The colour codes in the
    // box's text are turned into styles, so they do not show in the string.
    EXPECT_EQ(DescPane::GetInstance()->Editor()->GetString(), "Potion\n2 / 5\nHeals") << "colour codes are styles";
    EXPECT_EQ(DescPane::GetInstance()->GetParent(), h.GameScreen());
    EXPECT_EQ(descriptions.TextHeight(), 36);
    EXPECT_TRUE(descriptions.IsKnown(3));
    // A new slot pane of the slot looks its item up again.
    auto* next = new InvItemPane(3, 0x8003, "Elixir", 1, 0, 0, 0, 0);
    EXPECT_FALSE(descriptions.IsKnown(3));
    h.Throw(slot);
    h.Run();
    // Throwing away the slot that owned the box clears Owner once the harness runs.
    EXPECT_EQ(descriptions.Owner(), nullptr);
    h.Throw(next);
  }
  EXPECT_EQ(ItemDescriptionBox::Current(), nullptr);
  DescPane::DestroyInstance();
  h.Run();
}

}  // namespace
