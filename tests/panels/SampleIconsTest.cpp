// The sample data set serves the slots: an icon for every item, skill and
// spell of the sample adventure and for the gold line, and a skill book the
// slots read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "panels/CastLineBook.h"
#include "panels/ItemPane.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"

TEST(PanelSampleData, EveryIconOfTheAdventureDecodes) {
  PaneHarness::Options options;
  // The panes read the main archive built from the sample entries. The scoped archive swaps in the
  // second archive only for the length of this test.
  options.mainEntries = image_sample::Entries("Qorvin.dat");
  PaneHarness h(std::move(options));
  qvtest::ScopedArchive setoa(GetSetoaArchive(), image_sample::Entries("setoa.dat"));
  // The items' wire icons are their sprites + 0x8000; 0x8088 is the gold line.
  std::vector<uint16_t> items = {0x8088};
  for (uint16_t sprite :
       {101, 102, 103, 104, 105, 201, 202, 203, 204, 205, 301, 302, 303, 304, 305, 306, 307, 308, 309, 314})
    items.push_back(static_cast<uint16_t>(0x8000 + sprite));
  PixMap icon;
  for (uint16_t number : items) {
    // Each item icon has to decode to a picture 30 pixels wide.
    IconImageLib::GetIcon(IconImageLib::kItem, ItemPane::ItemIconNumber(number), &icon);
    EXPECT_NE(icon.pBaseAddr, nullptr) << std::hex << number;
    EXPECT_EQ(icon.bounds.Width(), 30) << std::hex << number;
  }
  // Every skill number from 1 to 11 and every spell number from 10 to 30 needs a decoded icon.
  for (int32_t skill = 1; skill <= 11; ++skill) {
    IconImageLib::GetIcon(IconImageLib::kSkill, skill, &icon);
    EXPECT_NE(icon.pBaseAddr, nullptr) << skill;
  }
  for (int32_t spell = 10; spell <= 30; ++spell) {
    IconImageLib::GetIcon(IconImageLib::kSpell, spell, &icon);
    EXPECT_NE(icon.pBaseAddr, nullptr) << spell;
  }
}

TEST(PanelSampleData, TheSkillBookGivesThePlayersAttackItsLine) {
  const std::string book = adventure_sample::SkillBookText();
  // The finder works on raw bytes, so the book text is copied into a byte vector first.
  const std::vector<uint8_t> bytes(book.begin(), book.end());
  std::string line;
  // The player's basic attack and the given skill each find their line under the skill-line
  // prefix.
  EXPECT_TRUE(cast_lines::Find(bytes, cast_lines::kSkillLinePrefix, "기본공격", &line));
  EXPECT_EQ(line, "얍!");
  EXPECT_TRUE(cast_lines::Find(bytes, cast_lines::kSkillLinePrefix, adventure_sample::kGivenSkill, &line));
  EXPECT_EQ(line, "받아라!");
}

TEST(PanelSampleData, TheSpellBookGivesTheAttackSpellThreeLines) {
  const std::string book = adventure_sample::SpellBookText();
  const std::vector<uint8_t> bytes(book.begin(), book.end());
  std::vector<std::string> lines;
  // The attack spell's record holds 10 lines. Once the book-form prefix is cut, only the first
  // three carry a cast line and the rest read as empty.
  ASSERT_EQ(cast_lines::FindRecord(bytes, "공격마법", 10, &lines), 10);
  const std::vector<std::string> said = {"불꽃이여", "모여라", "날아가라!"};
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(cast_lines::CastLineOf(lines[i], cast_lines::kSpellBookForm.prefixLength), i < 3 ? said[i] : "") << i;
  // Written back unchanged.
  EXPECT_EQ(cast_lines::RewriteBook(&bytes, cast_lines::kSpellBookForm, "공격마법", {said[0], said[1], said[2]}), book);
}
