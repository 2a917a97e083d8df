/*
 * These tests exercise the binary item table: its loader against damaged containers built with
 * AdventureTableWriter, the path from text import to bytes to file and back, the contents of the
 * sample table, and the table publishing itself as the global instance. A load reports counts of
 * rows added, skipped and refused, plus whether the whole stream was read. Loading appends to
 * whatever rows are already held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/ZA_ItemDataTable.h"
#include "platform/File.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/AdventureTableWriter.h"
#include "support/TempDir.h"

namespace {
using Bytes = std::vector<uint8_t>;

// The body is stored into a 4096-byte buffer, which is then trimmed to the length StoreBody
// reports.
Bytes ItemBody(const std::string& name) {
  ZA_ItemData d;
  d.name = name;
  d.price = 10;
  Bytes b(4096);
  b.resize(*d.StoreBody(b.data(), b.size()));
  return b;
}

Bytes Cut(Bytes b, size_t drop) {
  b.resize(b.size() - drop);
  return b;
}

Bytes Plus(Bytes b, std::initializer_list<uint8_t> more) {
  b.insert(b.end(), more);
  return b;
}

using Row = AdventureTableWriter::Row;
}  // namespace

// A kind that is unknown or abstract is skipped whole, and a body shorter than its kind needs, or
// of another kind's length, is refused; in both cases the next row still loads. A fault in a row
// header or a length ends the load with complete false, but rows added before the fault stay. The
// third and fourth Row fields, judging by the case names, override the written name length and
// body length.
TEST(ZA_ItemDataTable, DamagedTablesRefuseRowsNeverOverrun) {
  struct Case {
    const char* what;
    Bytes bytes;
    int32_t added, skipped, refused;
    bool complete;
  };
  const Bytes a = ItemBody("A"), b = ItemBody("B");
  const Case cases[] = {
      {"no bytes", {}, 0, 0, 0, false},
      {"count only, zero", AdventureTableWriter().Bytes(), 0, 0, 0, true},
      {"negative count", AdventureTableWriter().Count(-1).Bytes(), 0, 0, 0, false},
      {"count beyond the rows", AdventureTableWriter().Add("Item", a).Count(3).Bytes(), 1, 0, 0, false},
      {"body shorter than its kind", AdventureTableWriter().Add("Item", Cut(a, 1)).Add("Item", b).Bytes(), 1, 0, 1, true},
      {"body of another kind's length", AdventureTableWriter().Add("Potion", a).Add("Item", b).Bytes(), 1, 0, 1, true},
      {"body longer than its kind", AdventureTableWriter().Add("Item", Plus(a, {1, 2, 3})).Add("Item", b).Bytes(), 2, 0, 0, true},
      {"unknown and abstract kinds skipped whole",
       AdventureTableWriter().Add("Item", a).Add("Equip", {1, 2, 3, 4, 5, 6, 7}).Add("Sword", {9}).Add("Item", b).Bytes(),
       2, 2, 0, true},
      {"body length past the end", AdventureTableWriter().Add("Item", a).Add(Row{"Item", b, {}, 1000}).Bytes(), 1, 0, 0, false},
      {"negative body length", AdventureTableWriter().Add(Row{"Item", a, {}, -4}).Bytes(), 0, 0, 0, false},
      {"body length over the limit", AdventureTableWriter().Add("Item", Bytes(5000, 0)).Bytes(), 0, 0, 0, false},
      {"name length zero", AdventureTableWriter().Add(Row{"Item", a, 0, {}}).Bytes(), 0, 0, 0, false},
      {"name length negative", AdventureTableWriter().Add(Row{"Item", a, -1, {}}).Bytes(), 0, 0, 0, false},
      {"name length over the limit", AdventureTableWriter().Add(Row{std::string(300, 'x'), a, {}, {}}).Bytes(), 0, 0, 0, false},
      {"name length past the end", AdventureTableWriter().Add(Row{"Item", {}, 200, {}}).Bytes(), 0, 0, 0, false},
      {"cut inside a row header", Cut(AdventureTableWriter().Add("Item", a).Add("Item", b).Bytes(), b.size() + 2), 1, 0, 0,
       false},
      {"bytes behind the zero of the name", AdventureTableWriter().Add(Row{std::string("Item\0junk", 9), a, {}, {}}).Bytes(),
       1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZA_ItemDataTable table;
    ZA_TableLoadResult r = table.LoadFromBytes(c.bytes);
    EXPECT_EQ(r.added, c.added);
    EXPECT_EQ(r.skipped, c.skipped);
    EXPECT_EQ(r.refused, c.refused);
    EXPECT_EQ(r.complete, c.complete);
    EXPECT_EQ(table.Count(), c.added);
    // Every row that was kept is one of the two real bodies, never one built from damaged bytes.
    for (int32_t i = 0; i < table.Count(); ++i) EXPECT_TRUE(table.GetAt(i)->name == "A" || table.GetAt(i)->name == "B");
  }
}

TEST(ZA_ItemDataTable, WriterFormatAndFileRoundTrip) {
  ZA_ItemDataTable table;
  ASSERT_EQ(table.ImportText(adventure_sample::ItemTableText()), adventure_sample::kItemTableRows);
  Bytes bytes = table.SaveToBytes();

  // The container as written: the row count, then "Weapon" with L = 7.
  const int32_t rows = adventure_sample::kItemTableRows;
  ASSERT_GE(bytes.size(), 15u);
  // The row count comes first in four bytes, low byte first; these rows fit in one byte. Then
  // comes the kind-name length 7, which counts "Weapon" plus its terminating zero.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{uint8_t(rows), 0, 0, 0, 7, 0, 0, 0}));
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 15), std::string("Weapon\0", 7));

  TempDir dir;
  ASSERT_TRUE(table.SaveToFile(dir.File("bi_item.daz")));
  ZA_ItemDataTable loaded;
  ZA_TableLoadResult r = loaded.LoadFromFile(dir.File("bi_item.daz"));
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.added, rows);
  // Re-saving the loaded table reproduces the original bytes exactly.
  EXPECT_EQ(loaded.SaveToBytes(), bytes);
  for (int32_t i = 0; i < rows; ++i) EXPECT_STREQ(loaded.GetAt(i)->GetTypeName(), table.GetAt(i)->GetTypeName());
  // An index outside 0 to Count()-1 returns nullptr.
  EXPECT_EQ(loaded.GetAt(-1), nullptr);
  EXPECT_EQ(loaded.GetAt(rows), nullptr);

  // Loading again appends; a missing file changes nothing.
  loaded.LoadFromBytes(bytes);
  EXPECT_EQ(loaded.Count(), 2 * rows);
  // A missing file reports incomplete and adds no rows.
  EXPECT_FALSE(loaded.LoadFromFile(dir.File("missing.daz")).complete);
  EXPECT_EQ(loaded.Count(), 2 * rows);
  loaded.DeleteAll();
  EXPECT_EQ(loaded.Count(), 0);
}

TEST(ZA_ItemDataTable, SampleTableHasEveryKind) {
  ZA_ItemDataTable table;
  ZA_TableLoadResult r = table.LoadFromBytes(adventure_sample::ItemTableBytes());
  // The table constructed last is the published one, before and regardless of loading.
  EXPECT_EQ(ZA_ItemDataTable::GetInstance(), &table);
  ASSERT_TRUE(r.complete);
  ASSERT_EQ(r.added, adventure_sample::kItemTableRows);
  const auto* sword = dynamic_cast<const ZA_WeaponData*>(table.FindByName("목검"));
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->damageTable[0][8], 7);
  EXPECT_EQ(sword->weaponLook, 0x1A);
  const auto* armour = dynamic_cast<const ZA_ArmorData*>(table.FindByName("가죽갑옷"));
  ASSERT_NE(armour, nullptr);
  EXPECT_EQ(armour->displayName, "가죽 갑옷");
  EXPECT_EQ(armour->armorSlot, 2);
  EXPECT_TRUE(table.FindByName("빨간물약")->IsStackable());
  EXPECT_STREQ(table.FindByName("금화")->GetTypeName(), "Money");
}

TEST(ZA_ItemDataTable, PublishesItselfWhileAlive) {
  // No table may be alive when this test starts. Construction publishes the table, and destruction
  // withdraws it.
  EXPECT_EQ(ZA_ItemDataTable::GetInstance(), nullptr);
  {
    ZA_ItemDataTable table;
    EXPECT_EQ(ZA_ItemDataTable::GetInstance(), &table);
  }
  EXPECT_EQ(ZA_ItemDataTable::GetInstance(), nullptr);
}
