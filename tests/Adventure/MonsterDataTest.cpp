// Monster definitions and their table: the record, the tab-separated
// columns, the authoring text, damaged tables, and the table file in a loose
// file and in the adventure archive.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Adventure/ZA_MonsterDataTable.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/AdventureTableWriter.h"
#include "support/ScopedArchive.h"
#include "support/TempDir.h"

namespace {

using MonsterBytes = std::vector<uint8_t>;

// Every field set to a value of its own.
ZA_MonsterData FilledMonsterData() {
  // Each field gets a distinct value so a misplaced field shows up; the negative values, the empty
  // text27 and a minimum damage above the maximum exercise signs, lengths and a falling damage
  // range.
  ZA_MonsterData d;
  d.spriteNumber = 0x1234;
  d.name = "늑대";
  d.displayName = "Wolf";
  d.text4 = "t4";
  d.value5 = 5;
  d.value6b = 6;
  d.levelA = -3;
  d.levelB = 0;
  d.armour = 0x1FF;
  d.spareValue = -7;
  d.maxHP = 500;
  d.maxHPSpread = 20;
  d.maxMP = 80;
  d.maxMPSpread = 9;
  d.value10 = 10, d.value11 = 11, d.value12 = 12, d.value13 = 13, d.value14 = 14;
  d.value15 = 0x15151515;
  d.value16 = 0x1616;
  d.value17a = 0x17A;
  d.value17b = 0x17B;
  d.value18 = 18;
  d.ratingD = -2;
  d.ratingC = 300;
  d.value20 = 20;
  d.minDamage = 20;
  d.maxDamage = 10;
  d.text25 = "twenty-five";
  d.value26 = 26;
  d.text27 = "";
  d.value28 = 28;
  d.attackNature = -1;
  d.defenceNature = 9;
  return d;
}

// The same record written field by field from the format.
LeBody FilledMonsterBody() {
  // The bytes FilledMonsterData must store to: the three texts follow the sprite number, then the
  // numeric block, and damageSteps has no bytes of its own.
  LeBody b;
  b.U16(0x1234).Str8("늑대").Str8("Wolf").Str8("t4");
  // value6b goes in as four bytes, in the slot right after value5.
  b.U32(5).U32(6).I32(-3).I32(0).I32(0x1FF).I32(-7).U32(500).U32(20).U32(80).U32(9);
  b.U8(10).U8(11).U8(12).U8(13).U8(14);
  b.U32(0x15151515).U16(0x1616).U32(0x17A).U32(0x17B).U32(18);
  // ratingD −2 appears as its 16-bit pattern 0xFFFE, and the reversed damage pair 20, 10 goes in
  // as signed 32-bit values.
  b.U16(0xFFFE).U16(300).U32(20).I32(20).I32(10);
  // attackNature −1 is the single byte 0xFF, and the empty text27 still takes its Str8 entry.
  b.Str8("twenty-five").U8(26).Str8("").U8(28).U8(0xFF).U8(9);
  return b;
}

// A minimal body carrying only a name and maxHP 10; the 4096-byte buffer is cut to the length
// StoreBody reports, so the result is exactly one stored record.
MonsterBytes MonsterBody(const std::string& name) {
  ZA_MonsterData d;
  d.name = name;
  d.maxHP = 10;
  MonsterBytes b(4096);
  b.resize(*d.StoreBody(b.data(), b.size()));
  return b;
}

// A definition row of thirty columns; overrides replace columns by number
// (1 to 30), and columns past last are left out.
std::string MonsterRow(const std::map<int, std::string>& overrides = {}, int last = 30) {
  // Column c holds the text of its own number unless overridden, so a parsed field can be checked
  // against its column; MonsterRow({{8, "500/520"}}, 9) gives "1\t2\t3\t4\t5\t6\t7\t500/520\t9".
  std::string row;
  for (int c = 1; c <= last; ++c) {
    auto it = overrides.find(c);
    // Tabs go only between columns, so the row has no leading or trailing tab.
    if (c > 1) row += '\t';
    row += it != overrides.end() ? it->second : std::to_string(c);
  }
  return row;
}

}  // namespace

// Storing the filled record must match the hand-written layout byte for byte, load back to the
// same bytes, and reject every truncated body.
TEST(ZA_MonsterData, RecordHasTheFormatsLayoutAndLoadsBack) {
  const ZA_MonsterData d = FilledMonsterData();
  MonsterBytes stored(4096);
  stored.resize(*d.StoreBody(stored.data(), stored.size()));
  EXPECT_EQ(stored, FilledMonsterBody().Bytes());
  // Only the text bytes vary: the name's UTF-8 bytes, 4 for "Wolf", 2 for "t4", 11 for
  // "twenty-five" and none for the empty text27, so kFixedRecordBytes must cover all the rest.
  const size_t texts = std::string("늑대").size() + 4 + 2 + 11;
  EXPECT_EQ(stored.size(), ZA_MonsterData::kFixedRecordBytes + texts);

  ZA_MonsterData loaded;
  // LoadBody reports how many bytes it consumed, here the whole body.
  EXPECT_EQ(loaded.LoadBody(stored.data(), stored.size()), stored.size());
  MonsterBytes again(4096);
  // Storing the loaded record again checks that no field was lost or altered on reading.
  again.resize(*loaded.StoreBody(again.data(), again.size()));
  EXPECT_EQ(again, stored);
  EXPECT_EQ(loaded.name, "늑대");
  EXPECT_EQ(loaded.ratingD, -2);
  // attackNature comes back as −1 from its stored byte 0xFF, as ratingD comes back −2 from 0xFFFE.
  EXPECT_EQ(loaded.attackNature, -1);
  // The steps are rebuilt on reading: falling from 20 to 10.
  EXPECT_EQ(std::vector<int32_t>(loaded.damageSteps, loaded.damageSteps + 9),
            (std::vector<int32_t>{20, 19, 18, 17, 15, 14, 13, 12, 10}));

  // Every cut body is refused.
  for (size_t n = 0; n < stored.size(); ++n) {
    // A fresh record for each length, so nothing left from an earlier attempt can make a cut body
    // look loaded.
    ZA_MonsterData cut;
    // Every prefix from zero bytes up to one short of the whole is refused, wherever the cut
    // falls, even inside a text.
    EXPECT_FALSE(cut.LoadBody(stored.data(), n)) << n;
  }
}

// Each case parses one row into a fresh record and checks only the fields it is about.
TEST(ZA_MonsterData, ColumnsOfADefinitionRow) {
  struct Case {
    const char* what;
    std::string row;
    std::function<void(const ZA_MonsterData&)> check;
  };
  using Steps = std::vector<int32_t>;
  auto steps = [](const ZA_MonsterData& d) { return Steps(d.damageSteps, d.damageSteps + 9); };
  const Case cases[] = {
      {"HP and its spread", MonsterRow({{8, "500/520"}}),
       [](const ZA_MonsterData& d) {
         // Column 8 "a/b" gives maxHP a and maxHPSpread b − a: 520 − 500 = 20.
         EXPECT_EQ(d.maxHP, 500u);
         EXPECT_EQ(d.maxHPSpread, 20u);
       }},
      {"a smaller b gives no spread", MonsterRow({{8, "500/480"}, {9, "30/10"}}),
       [](const ZA_MonsterData& d) {
         EXPECT_EQ(d.maxHP, 500u);
         // When b is below a the spread is 0 rather than negative or wrapped; column 9 does the
         // same for MP.
         EXPECT_EQ(d.maxHPSpread, 0u);
         EXPECT_EQ(d.maxMP, 30u);
         EXPECT_EQ(d.maxMPSpread, 0u);
       }},
      {"no b gives no spread", MonsterRow({{8, "500"}}), [](const ZA_MonsterData& d) { EXPECT_EQ(d.maxHPSpread, 0u); }},
      {"damage range", MonsterRow({{24, "12m20"}}),
       [&](const ZA_MonsterData& d) {
         // "12m20" sets min 12 and max 20; the expected steps fit min + (max − min)·i/8 for i =
         // 0..8 truncated toward zero, so 12..20 rise by one, and for 20 down to 10 step 1 is 20 +
         // (−10)/8 = 19 and step 4 is 20 + (−40)/8 = 15.
         EXPECT_EQ(d.minDamage, 12);
         EXPECT_EQ(d.maxDamage, 20);
         EXPECT_EQ(steps(d), (Steps{12, 13, 14, 15, 16, 17, 18, 19, 20}));
       }},
      {"one damage value", MonsterRow({{24, "15"}}),
       [&](const ZA_MonsterData& d) { EXPECT_EQ(steps(d), Steps(9, 15)); }},
      {"level a/b", MonsterRow({{6, "7/9"}}),
       [](const ZA_MonsterData& d) {
         // Column 6 "7/9" puts 7 into both levelA and levelB and 9 into value6b.
         EXPECT_EQ(d.levelA, 7);
         EXPECT_EQ(d.levelB, 7);
         EXPECT_EQ(d.value6b, 9u);
       }},
      {"a Korean name with '^'", MonsterRow({{2, "늑대^Wolf"}, {3, "회색 늑대^Grey"}, {4, "a^b"}}),
       [](const ZA_MonsterData& d) {
         // In columns 2 and 3 the text before '^' is kept and the rest dropped; column 4 keeps the
         // '^' as written.
         EXPECT_EQ(d.name, "늑대");
         EXPECT_EQ(d.displayName, "회색 늑대");
         EXPECT_EQ(d.text4, "a^b");
       }},
      {"two tabs are one", MonsterRow({{2, "\tname"}}),
       [](const ZA_MonsterData& d) {
         // The override adds a tab before "name", yet column 30 still lands in defenceNature, so
         // the empty column between the two tabs is not counted.
         EXPECT_EQ(d.name, "name");
         EXPECT_EQ(d.defenceNature, 30);
       }},
      {"a quoted column with a tab", MonsterRow({{4, "\"a\tb\""}}),
       [](const ZA_MonsterData& d) {
         // The quotes are removed and the tab inside them stays in the text instead of splitting
         // the column, so value5 and defenceNature keep their places.
         EXPECT_EQ(d.text4, "a\tb");
         EXPECT_EQ(d.value5, 5u);
         EXPECT_EQ(d.defenceNature, 30);
       }},
      {"the last column missing", MonsterRow({}, 29),
       [](const ZA_MonsterData& d) {
         // A row of 29 columns is accepted; the missing defenceNature stays 0.
         EXPECT_EQ(d.attackNature, 29);
         EXPECT_EQ(d.defenceNature, 0);
       }},
      {"pairs and damage missing", MonsterRow({}, 5),
       [&](const ZA_MonsterData& d) {
         // With only five columns every later field stays 0 and the steps are nine zeros.
         EXPECT_EQ(d.value5, 5u);
         EXPECT_EQ(d.levelA, 0);
         EXPECT_EQ(d.maxHP, 0u);
         EXPECT_EQ(steps(d), Steps(9, 0));
       }},
      {"numbers keep their low bits",
       MonsterRow({{1, "70000"}, {5, "4294967297"}, {10, "-1"}, {19, "40000/-2"}, {29, "263"}}),
       [](const ZA_MonsterData& d) {
         // Numbers are cut to their field's width: 70000 in the 16-bit sprite gives 4464,
         // 4294967297 (2^32 + 1) gives 1, −1 in a byte gives 255, 40000 in 16-bit ratingD gives
         // −25536, and 263 in attackNature gives 7.
         EXPECT_EQ(d.spriteNumber, 70000 - 65536);
         EXPECT_EQ(d.value5, 1u);
         EXPECT_EQ(d.value10, 255);
         EXPECT_EQ(d.ratingD, 40000 - 65536);
         EXPECT_EQ(d.ratingC, -2);
         EXPECT_EQ(d.attackNature, 7);
       }},
      {"every plain column in its field", MonsterRow({{7, "-20/3"}, {17, "4/5"}, {19, "6/7"}}),
       [](const ZA_MonsterData& d) {
         // Column 7 "-20/3" splits into armour −20 and spareValue 3; unoverridden columns give
         // their own numbers, so column 24 yields minDamage 24.
         EXPECT_EQ(d.spriteNumber, 1);
         EXPECT_EQ(d.armour, -20);
         EXPECT_EQ(d.spareValue, 3);
         EXPECT_EQ(d.value14, 14);
         EXPECT_EQ(d.value15, 15u);
         EXPECT_EQ(d.value16, 16);
         EXPECT_EQ(d.value17a, 4u);
         EXPECT_EQ(d.value17b, 5u);
         EXPECT_EQ(d.value18, 18u);
         EXPECT_EQ(d.ratingD, 6);
         EXPECT_EQ(d.ratingC, 7);
         EXPECT_EQ(d.value20, 20u);
         EXPECT_EQ(d.minDamage, 24);
         EXPECT_EQ(d.text25, "25");
         EXPECT_EQ(d.value26, 26);
         EXPECT_EQ(d.text27, "27");
         EXPECT_EQ(d.value28, 28);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZA_MonsterData d;
    // ImportTextRow returns the text left after the thirtieth column; empty means the row ended
    // there.
    EXPECT_TRUE(d.ImportTextRow(c.row).empty());
    c.check(d);
  }
  // What follows the thirtieth column is handed back.
  ZA_MonsterData d;
  // The leftover keeps its inner tab, so a caller can go on parsing from it.
  EXPECT_EQ(d.ImportTextRow(MonsterRow() + "\tmore\tcolumns"), "more\tcolumns");
}

// Only lines whose first column is exactly "Monster" become rows: the ';' line, the blank line and
// the "Item" line add nothing, and the last line is read though it has no line end.
TEST(ZA_MonsterDataTable, AuthoringTextLines) {
  ZA_MonsterDataTable table;
  const std::string text = ";Monster\t" + MonsterRow({{2, "commented"}}) + "\r\n\r\n" +  //
                           "Item\t" + MonsterRow({{2, "item"}}) + "\n" +                 //
                           "Monster\t" + MonsterRow({{2, "first"}}) + "\r\n" +           //
                           "Monster\t" + MonsterRow({{2, "second"}}) + "\r\n" +          //
                           "Monster\t" + MonsterRow({{2, "first"}, {1, "99"}});
  EXPECT_EQ(table.ImportText(text), 3);
  ASSERT_EQ(table.Count(), 3);
  EXPECT_EQ(table.GetAt(0)->name, "first");
  EXPECT_EQ(table.GetAt(1)->name, "second");
  EXPECT_EQ(table.GetAt(1)->defenceNature, 30) << "CR LF ends the row";
  // Both rows named "first" are kept, and FindByName returns the one added first.
  EXPECT_EQ(table.FindByName("first"), table.GetAt(0)) << "the earlier of two of one name";
  EXPECT_EQ(table.FindByName("commented"), nullptr);
  EXPECT_EQ(table.FindByName("item"), nullptr);
  // A null name finds nothing.
  EXPECT_EQ(table.FindByName(static_cast<const char*>(nullptr)), nullptr);
  // Indexes outside 0..Count() − 1 give nullptr.
  EXPECT_EQ(table.GetAt(-1), nullptr);
  EXPECT_EQ(table.GetAt(3), nullptr);
  // Empty text adds nothing and leaves the three rows, so ImportText appends rather than replaces.
  EXPECT_EQ(table.ImportText(""), 0);
  EXPECT_EQ(table.Count(), 3);
  // Type names match exactly: "Item" and the lower-case "monster" yield no object.
  EXPECT_EQ(ZA_MonsterDataTable::CreateByTypeName("Item"), nullptr);
  EXPECT_EQ(ZA_MonsterDataTable::CreateByTypeName("monster"), nullptr);
}

// Each damaged table goes into a fresh table; the counts of rows added, skipped and refused and
// whether all input was read are checked.
TEST(ZA_MonsterDataTable, DamagedTablesRefuseRowsNeverOverrun) {
  using Row = AdventureTableWriter::Row;
  struct Case {
    const char* what;
    MonsterBytes bytes;
    int32_t added, skipped, refused;
    bool complete;
  };
  // Two small valid bodies, told apart by their names.
  const MonsterBytes a = MonsterBody("A"), b = MonsterBody("B");
  auto cut = [](MonsterBytes v, size_t drop) {
    v.resize(v.size() - drop);
    return v;
  };
  // Row's third and fourth members set the name length and body length written for that row. A
  // refused or skipped row whose lengths hold is stepped over and reading goes on; a length that
  // is negative, zero, past the end or over its limit stops the load incomplete. "Monster" is
  // eight bytes with its terminating zero, so 7 is wrong.
  const Case cases[] = {
      {"no bytes", {}, 0, 0, 0, false},
      {"count only, zero", AdventureTableWriter().Bytes(), 0, 0, 0, true},
      {"negative count", AdventureTableWriter().Count(-1).Bytes(), 0, 0, 0, false},
      {"count beyond the rows", AdventureTableWriter().Add("Monster", a).Count(3).Bytes(), 1, 0, 0, false},
      {"body shorter than a record", AdventureTableWriter().Add("Monster", cut(a, 1)).Add("Monster", b).Bytes(), 1, 0,
       1, true},
      {"other kinds skipped whole", AdventureTableWriter().Add("Item", a).Add("Monster", b).Bytes(), 1, 1, 0, true},
      {"body length past the end", AdventureTableWriter().Add("Monster", a).Add(Row{"Monster", b, {}, 1000}).Bytes(), 1,
       0, 0, false},
      {"negative body length", AdventureTableWriter().Add(Row{"Monster", a, {}, -4}).Bytes(), 0, 0, 0, false},
      {"body length over the limit", AdventureTableWriter().Add("Monster", MonsterBytes(5000, 0)).Bytes(), 0, 0, 0,
       false},
      {"name length zero", AdventureTableWriter().Add(Row{"Monster", a, 0, {}}).Bytes(), 0, 0, 0, false},
      {"name length negative", AdventureTableWriter().Add(Row{"Monster", a, -1, {}}).Bytes(), 0, 0, 0, false},
      {"name length over the limit", AdventureTableWriter().Add(Row{std::string(300, 'x'), a, {}, {}}).Bytes(), 0, 0, 0,
       false},
      {"name length one short of its zero", AdventureTableWriter().Add(Row{"Monster", a, 7, {}}).Bytes(), 0, 0, 0,
       false},
      {"cut inside a row header", cut(AdventureTableWriter().Add("Monster", a).Add("Monster", b).Bytes(), b.size() + 2),
       1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZA_MonsterDataTable table;
    ZA_TableLoadResult r = table.LoadFromBytes(c.bytes);
    EXPECT_EQ(r.added, c.added);
    EXPECT_EQ(r.skipped, c.skipped);
    EXPECT_EQ(r.refused, c.refused);
    EXPECT_EQ(r.complete, c.complete);
    // ASSERT so the loop below never reads past the rows actually added.
    ASSERT_EQ(table.Count(), c.added);
    // Every row kept is one of the two valid bodies; no damaged bytes become a row.
    for (int32_t i = 0; i < table.Count(); ++i) EXPECT_TRUE(table.GetAt(i)->name == "A" || table.GetAt(i)->name == "B");
  }
  // Every cut of a good table keeps the rows before the cut.
  const MonsterBytes whole = AdventureTableWriter().Add("Monster", a).Add("Monster", b).Bytes();
  for (size_t n = 0; n < whole.size(); ++n) {
    ZA_MonsterDataTable table;
    ZA_TableLoadResult r =
        table.LoadFromBytes(MonsterBytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
    // No prefix counts as complete, and none yields more than the first row, since B's body ends
    // the table.
    EXPECT_FALSE(r.complete) << n;
    EXPECT_LE(table.Count(), 1) << n;
  }
}

TEST(ZA_MonsterDataTable, FileAndArchiveRoundTrips) {
  ZA_MonsterDataTable table;
  ASSERT_EQ(table.ImportText(adventure_sample::MonsterTableText()), adventure_sample::kMonsterTableRows);
  const MonsterBytes bytes = table.SaveToBytes();
  // The count, then "Monster" with L = 8.
  ASSERT_GE(bytes.size(), 16u);
  // The row count comes first as a little-endian 32-bit value (one byte suffices while it is below
  // 256), then the first row's name length, 8.
  EXPECT_EQ(MonsterBytes(bytes.begin(), bytes.begin() + 8), (MonsterBytes{adventure_sample::kMonsterTableRows, 0, 0, 0, 8, 0, 0, 0}));
  // The eight name bytes are "Monster" with its terminating zero.
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), std::string("Monster\0", 8));
  // The output must equal the stored sample exactly.
  EXPECT_EQ(bytes, adventure_sample::MonsterTableBytes());

  TempDir dir;
  ASSERT_TRUE(table.SaveToFile(dir.File("bi_mon.daz")));
  ZA_MonsterDataTable fromFile;
  ZA_TableLoadResult r = fromFile.LoadFromFile(dir.File("bi_mon.daz"));
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.added, adventure_sample::kMonsterTableRows);
  // Loading the file and saving again gives the same bytes.
  EXPECT_EQ(fromFile.SaveToBytes(), bytes);
  // A missing file is not complete, and the rows already loaded stay, as the next line checks.
  EXPECT_FALSE(fromFile.LoadFromFile(dir.File("missing.daz")).complete);
  EXPECT_EQ(fromFile.Count(), adventure_sample::kMonsterTableRows);

  // For the life of adv, the archive from GetAdvArchive holds "bi_mon.daz" with the saved bytes.
  qvtest::ScopedArchive adv(GetAdvArchive(), {{"bi_mon.daz", bytes}});
  ZA_MonsterDataTable fromArchive;
  // An entry not in the archive loads nothing.
  EXPECT_FALSE(fromArchive.LoadFromArchive("bi_item.daz").complete);
  EXPECT_EQ(fromArchive.Count(), 0);
  // kArchiveEntry loads the rows saved above, byte for byte.
  r = fromArchive.LoadFromArchive(ZA_MonsterDataTable::kArchiveEntry);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.added, adventure_sample::kMonsterTableRows);
  EXPECT_EQ(fromArchive.SaveToBytes(), bytes);
  fromArchive.DeleteAll();
  EXPECT_EQ(fromArchive.Count(), 0);
}

// GetInstance points at the live table and is null before it is made and after it is destroyed.
TEST(ZA_MonsterDataTable, PublishesItselfWhileAlive) {
  EXPECT_EQ(ZA_MonsterDataTable::GetInstance(), nullptr);
  {
    ZA_MonsterDataTable table;
    EXPECT_EQ(ZA_MonsterDataTable::GetInstance(), &table);
  }
  EXPECT_EQ(ZA_MonsterDataTable::GetInstance(), nullptr);
}
