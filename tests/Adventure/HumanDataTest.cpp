/*
 * Checks ZA_HumanDataList, which turns character text into ZA_HumanData records. The text is built
 * with CharacterTextWriter and handed to Parse, LoadFromFile or LoadFromArchive, and the records
 * are read back by index with At. Each load appends to the list and returns how many complete
 * blocks it added. The cases pin down how fields are matched and narrowed, how names are cut, how
 * list sections collect entries, and how an archive entry's handle is given back after a read.
 */
#include <gtest/gtest.h>

#include <string>

#include "Adventure/ZA_HumanData.h"
#include "core/FastFile.h"
#include "platform/File.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/CharacterTextWriter.h"
#include "support/TempDir.h"

namespace {
using Entries = std::vector<std::pair<int, std::string>>;

// Flattens entries to (number, name) pairs so a whole section can be compared in one EXPECT_EQ.
Entries Of(const std::vector<ZA_HumanDataEntry>& list) {
  Entries out;
  for (const auto& e : list) out.emplace_back(e.number, e.name);
  return out;
}
}  // namespace

// Two blocks with every edge of the format: the player's and a bare one.
TEST(ZA_HumanDataList, TwoBlockFile) {
  // 140 bytes with no space, so the entry built from it is a single word, which comes back cut to
  // 127 bytes.
  const std::string longWord(140, 'w');
  // Thirty bytes then a two-byte pair, so a 31-byte cut would split it; it goes only into the last
  // block, which is never ended, so Parse drops that block and this name is not checked here.
  const std::string dbcsName = std::string(30, 'n') + "\xB0\xA1";  // would end at byte 32
  CharacterTextWriter w;
  // Lines before Start are skipped, and field names match in any case. A quoted name keeps the
  // quoted text. A number skips leading spaces and stops at the first non-digit, so "  3xyz" gives
  // 3. Once "inventory" opens the section, every line up to "inventory_end" becomes an entry, read
  // as a number and a first word: "300 Wrapped" gives 44 (300 - 256), a line with no number gives
  // 0, and a line with no word gives an empty name.
  w.Line("ignored outside a block")
      .Line("   ")
      .Start()
      .Field("NAME", "\"Sir Bob\" trailing")
      .Field("Gender", "1")
      .Field("class", "  3xyz")
      .Field("hair", "65537")
      .Field("color", "9")
      .Field("str", "11")
      .Field("dex", "12")
      .Field("int", "13")
      .Field("wis", "14")
      .Field("con", "15")
      .Field("hit", "120,150")
      .Field("mana", "40")
      .Field("exp", "99999999999")
      .Field("lev", "7")
      .Field("levupPt", "70000")
      .Field("unknown", "5")
      .Field("skill_end", "")
      .Field("_START_HUMAN", "")
      .Line("inventory")
      .Line("3 Sword")
      .Line("300 Wrapped")
      .Line("inventory")
      .Line("x NotANumber")
      .Line("_END_HUMAN")
      .Line("4")
      .Line("5 " + longWord)
      .Line("6 \xB0\xA1two words")
      .Line("inventory_end")
      .List("skill", {{1, "Slash"}})
      .List("spell", {{2, "Heal"}})
      .List("equipment", {{9, "Armour"}})
      .End()
      .Line("name Outside")
      .Start()
      .End()
      .Start()
      .Field("name", dbcsName)
      .Field("hit", "abc,5");  // never ended: adds nothing
  // Two, not three: the unended block adds nothing, and "name Outside" between blocks sets no
  // record.
  ZA_HumanDataList list;
  ASSERT_EQ(list.Parse(w.Text()), 2);
  ASSERT_EQ(list.Size(), 2);

  const ZA_HumanData& p = *list.At(0);
  EXPECT_EQ(p.name, "Sir Bob");
  // No field sets it, so 1 is the default nation; the bare block shows the same.
  EXPECT_EQ(p.nation, 1);
  EXPECT_EQ(p.gender, 1);
  EXPECT_EQ(p.charClass, 3);
  EXPECT_EQ(p.hair, 1);  // kept to 16 bits
  EXPECT_EQ(p.color, 9);
  EXPECT_EQ(p.strength, 11);
  EXPECT_EQ(p.dexterity, 12);
  EXPECT_EQ(p.intelligence, 13);
  EXPECT_EQ(p.wisdom, 14);
  EXPECT_EQ(p.constitution, 15);
  EXPECT_EQ(p.hit[0], 120);
  EXPECT_EQ(p.hit[1], 150);
  EXPECT_EQ(p.mana[0], 40);
  EXPECT_EQ(p.mana[1], 0);
  // Compared with its own low 32 bits: 99999999999 wraps to 1215752191 rather than stopping at the
  // largest uint32_t.
  EXPECT_EQ(p.experience, static_cast<uint32_t>(99999999999ULL));
  EXPECT_EQ(p.level, 7);
  // 70000 keeps its low 16 bits, 4464.
  EXPECT_EQ(p.levelUpPoints, static_cast<uint16_t>(70000));
  // No money field, so 0. In the inventory below, the "6 ..." line keeps only its first word and
  // the 140-byte word keeps 127 bytes.
  EXPECT_EQ(p.money, 0u);
  // A second "inventory" line inside the section and "_END_HUMAN" are entries.
  EXPECT_EQ(Of(p.inventory), (Entries{{3, "Sword"},
                                      {44, "Wrapped"},
                                      {0, ""},
                                      {0, "NotANumber"},
                                      {0, ""},
                                      {4, ""},
                                      {5, std::string(127, 'w')},
                                      {6, "\xB0\xA1two"}}));
  EXPECT_EQ(Of(p.skills), (Entries{{1, "Slash"}}));
  EXPECT_EQ(Of(p.spells), (Entries{{2, "Heal"}}));
  EXPECT_EQ(Of(p.equipment), (Entries{{9, "Armour"}}));

  // The Start().End() block: every field keeps its default and each list is empty.
  const ZA_HumanData& bare = *list.At(1);
  EXPECT_EQ(bare.name, "");
  EXPECT_EQ(bare.nation, 1);
  EXPECT_EQ(bare.hit[1], 0);
  EXPECT_EQ(bare.level, 0);
  EXPECT_TRUE(bare.inventory.empty() && bare.skills.empty() && bare.spells.empty() && bare.equipment.empty());

  // At answers nullptr for any index outside 0..Size()-1, negative ones included.
  EXPECT_EQ(list.At(2), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
}

TEST(ZA_HumanDataList, NamesAndNumbersAreBounded) {
  struct Case {
    std::string value;
    std::string name;
  };
  // An unquoted value keeps its first word; quotes keep the spaces inside. The limit is 31 bytes:
  // 40 letters give 31; 30 letters plus the pair (32 bytes) give 30, because 31 would end inside
  // the pair; 29 letters plus the pair fit exactly.
  const Case cases[] = {
      {"Bob Smith", "Bob"},
      {"\"Bob Smith\"", "Bob Smith"},
      {std::string(40, 'a'), std::string(31, 'a')},
      {std::string(30, 'a') + "\xB0\xA1", std::string(30, 'a')},  // never half a character
      {std::string(29, 'a') + "\xB0\xA1", std::string(29, 'a') + "\xB0\xA1"},
  };
  for (const Case& c : cases) {
    ZA_HumanDataList list;
    ASSERT_EQ(list.Parse(CharacterTextWriter("\n").Start().Field("name", c.value).End().Text()), 1);
    EXPECT_EQ(list.At(0)->name, c.name) << c.value;
  }
  ZA_HumanDataList list;
  // The second "hit" has no number before its comma and changes nothing: hit stays 77 and 0, and
  // its 9 is not taken. "5," still gives mana 5.
  list.Parse(CharacterTextWriter().Start().Field("hit", "77").Field("hit", "x,9").Field("mana", "5,").End().Text());
  EXPECT_EQ(list.At(0)->hit[0], 77);
  EXPECT_EQ(list.At(0)->hit[1], 0);
  EXPECT_EQ(list.At(0)->mana[0], 5);
}

TEST(ZA_HumanDataList, EmptyInputsAndRepeatedLoads) {
  ZA_HumanDataList list;
  // Nothing to read returns 0; fields outside any started block add no record, even with an end
  // marker after them.
  EXPECT_EQ(list.Parse(""), 0);
  EXPECT_EQ(list.Parse("name Bob\n_END_HUMAN\n"), 0);
  EXPECT_EQ(list.Size(), 0);

  TempDir dir;
  const std::string text = adventure_sample::HumanText();
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("human1.txt"), text));
  constexpr int32_t n = adventure_sample::kHumanCount;
  // LoadFromFile appends: the same file twice gives 2n records with the sample's order repeated,
  // and a missing file returns 0 and leaves the list as it was.
  EXPECT_EQ(list.LoadFromFile(dir.File("human1.txt")), n);
  EXPECT_EQ(list.LoadFromFile(dir.File("human1.txt")), n);
  EXPECT_EQ(list.LoadFromFile(dir.File("missing.txt")), 0);
  ASSERT_EQ(list.Size(), 2 * n);
  EXPECT_EQ(list.At(0)->name, "용사");
  EXPECT_EQ(list.At(1)->name, "마을 사람");
  EXPECT_EQ(list.At(n)->name, "용사");
  // The sample lists its equipment with number 0 for every piece.
  EXPECT_EQ(Of(list.At(0)->equipment), (Entries{{0, "목검"}, {0, "가죽갑옷"}, {0, "가죽신"}}));
  EXPECT_EQ(list.At(0)->hit[1], 50);
}

TEST(ZA_HumanDataList, LoadsFromTheAdventureArchive) {
  ZA_HumanDataList list;
  // The shared archive is closed first; with none open the load returns 0.
  GetAdvArchive()->Close();
  EXPECT_EQ(list.LoadFromArchive("human1.txt"), 0);  // no archive open

  const std::string text = adventure_sample::HumanText();
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(qvfmt::BuildArchive({{"human1.txt", std::vector<uint8_t>(text.begin(), text.end())},
                                   {"other.txt", {'x'}}},
                                  qvfmt::ArchiveLayout::Plain, image, &error))
      << error;
  ASSERT_EQ(GetAdvArchive()->OpenMemory(image.data(), image.size()), 1);
  // An absent entry returns 0 and adds nothing to the list.
  EXPECT_EQ(list.LoadFromArchive("human2.txt"), 0);
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(list.LoadFromArchive("HUMAN1.TXT"), adventure_sample::kHumanCount);  // archive names ignore case
  ASSERT_EQ(list.Size(), adventure_sample::kHumanCount);
  EXPECT_EQ(list.At(0)->name, "용사");
  EXPECT_EQ(list.At(1)->name, "마을 사람");
  // The entry was closed: every handle can be taken again.
  for (int i = 0; i < FastFile::kSlotCount; ++i) EXPECT_EQ(list.LoadFromArchive("human1.txt"), adventure_sample::kHumanCount) << i;
  // Every slot is taken by other.txt; a non-null last handle shows the earlier loads left no slot
  // held.
  FastFileHandle* held[FastFile::kSlotCount];
  for (auto& h : held) h = GetAdvArchive()->OpenEntry("other.txt");
  EXPECT_NE(held[FastFile::kSlotCount - 1], nullptr);
  EXPECT_EQ(list.LoadFromArchive("human1.txt"), 0);  // no handle left: nothing read
  for (auto* h : held) FastFile::CloseEntry(h);
  // Closes the shared archive so it is not left open after the test.
  GetAdvArchive()->Close();
}
