// The behaviour pattern file: every key with its argument forms, limits and
// widths; the block grammar; loading from the archive; the sample file
// against the sample tables; and hostile bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionTestKit.h"
#include "Adventure/ZA_ActPatternTable.h"
#include "Adventure/ZA_ActionDataTable.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "PatternFileFuzz.h"
#include "core/FastFile.h"
#include "support/formats/AdventureSampleData.h"
#include "support/FakeActions.h"
#include "support/FuzzMutations.h"
#include "support/FuzzSeeds.h"
#include "support/ScopedArchive.h"

namespace {

using PatternNames = std::vector<std::string>;

// The names and percents of a list.
template <class List>
std::vector<std::string> PatternListEntries(const List& list) {
  // Each entry becomes "name:percent", so a whole list compares as one vector of strings and a
  // wrong order or a lost entry shows in the failure message.
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(std::string(e.action->GetName()) + ":" + std::to_string(e.percent));
  return out;
}

// All tests below share one table and one action book; the book must outlive the table because
// parsed records point into its rows.
struct PatternFile : testing::Test {
  PatternFile() {
    // Declared as skills or spells so the list keys can tell which names exist: bash in
    // MAGIC_ATTACK or fire in SKILL_ATTACK is then not found and is dropped.
    for (const char* s : {"bash", "kick"}) actions.DeclareSkill(s);
    for (const char* s : {"fire", "ice", "bolt", "heal"}) actions.DeclareSpell(s);
  }
  // One block around the lines; its record, or null when none was kept.
  const ZA_ActPatternData* Block(const std::string& lines) {
    // Cleared first so each case sees only its own block; the wrapper names every block "p", which
    // the case loop checks.
    table.Clear();
    table.ParseAll("MON_PATTERN_NAME p\n" + lines + "\nMON_PATTERN_END\n");
    // Any count but one means the wrapper block was not kept, and the case loop turns the null
    // into a failed assertion.
    return table.Count() == 1 ? table.GetAt(0) : nullptr;
  }
  PatternNames Names() const {
    PatternNames out;
    // Names come in table order, so duplicates and their order are visible to the block tests.
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(table.GetAt(i)->name);
    return out;
  }

  FakeActionBook actions;  // the records' actions point into its rows
  ZA_ActPatternTable table;
};

}  // namespace

TEST_F(PatternFile, KeysAndTheirArguments) {
  using Check = std::function<void(const ZA_ActPatternData&)>;
  struct Case {
    const char* what;
    std::string lines;
    Check check;
  };
  const std::string a255(255, 'a');
  std::string hangul150;
  // Each of these characters takes two bytes in the source encoding, so 150 of them make the
  // 300-byte token of the cases below.
  for (int i = 0; i < 150; ++i) hangul150 += "가";
  const Case cases[] = {
      {"defaults", "",
       [](const ZA_ActPatternData& r) {
         // The defaults of a block with no lines; the reset test later expects the same speed of
         // 1000.
         EXPECT_EQ(r.speed, 1000);
         EXPECT_EQ(r.targetSightRange, 12);
         EXPECT_EQ(r.chaseSightRange, 12);
         EXPECT_EQ(r.firstAttack + r.returnHome + r.decomaGroup + r.dropMoneyPercent, 0);
         EXPECT_TRUE(r.skillAttacks.Empty() && r.magicAttacks.Empty());
         EXPECT_EQ(r.initTargetName, "");
       }},
      {"SPEED 100 is at least 500", "SPEED 100", [](const ZA_ActPatternData& r) { EXPECT_EQ(r.speed, 500); }},
      {"SPEED without a number", "SPEED", [](const ZA_ActPatternData& r) { EXPECT_EQ(r.speed, 500); }},
      {"SPEED 1500, the last line wins", "SPEED 700\nSPEED 1500",
       [](const ZA_ActPatternData& r) { EXPECT_EQ(r.speed, 1500); }},
      {"T, t and Y", "FIRST_ATTACK t\nRETURNHOME True\nUNMOVABLE Y\nNOWANDERING\nDECOMA_GROUP T",
       [](const ZA_ActPatternData& r) {
         // Read together, these cases show that a word starting with T or t sets a flag, while Y,
         // any other word or no word clears it; the next case shows a later line clearing an
         // earlier one.
         EXPECT_EQ(r.firstAttack, 1);
         EXPECT_EQ(r.returnHome, 1);
         EXPECT_EQ(r.unmovable, 0);
         EXPECT_EQ(r.noWandering, 0);
         EXPECT_EQ(r.decomaGroup, 1);
       }},
      {"a flag set, then cleared", "FIRST_ATTACK T\nFIRST_ATTACK Yes",
       [](const ZA_ActPatternData& r) { EXPECT_EQ(r.firstAttack, 0); }},
      {"the five despell flags in order",
       "DESPELL_CURSE T\nDESPELL_SLEEP F\nDESPELL_FROZEN T\nDESPELL_POISON t\nDESPELL_BLIND T\n"
       "UN_NORMAL_ATTACK T\nTARGET_CHANGEABLE T",
       [](const ZA_ActPatternData& r) {
         // The array follows the order CURSE, SLEEP, FROZEN, POISON, BLIND, so the F on
         // DESPELL_SLEEP is the one zero.
         EXPECT_EQ(r.despell, (std::array<uint8_t, 5>{1, 0, 1, 1, 1}));
         EXPECT_EQ(r.noBasicAttack, 1);
         EXPECT_EQ(r.targetChangeable, 1);
       }},
      {"signed bytes keep their low 8 bits",
       "TARGET_SIGHT_RANGE 300\nCHASE_SIGHT_RANGE 200\nHELP_GROUP_LEADER -1\nDROP_MONEY 70000 -1",
       [](const ZA_ActPatternData& r) {
         // 300 keeps its low 8 bits as a signed byte: 300 - 256 = 44; likewise 200 - 256 = -56 on
         // the next line.
         EXPECT_EQ(r.targetSightRange, 44);
         EXPECT_EQ(r.chaseSightRange, -56);
         EXPECT_EQ(r.helpGroupLeader, -1);
         // The amount is not cut to a byte: 70000 survives whole, while the percent on the same
         // line is a signed byte.
         EXPECT_EQ(r.dropMoneyAmount, 70000);
         EXPECT_EQ(r.dropMoneyPercent, -1);
       }},
      {"-1 stays -1", "CHASE_SIGHT_RANGE -1", [](const ZA_ActPatternData& r) { EXPECT_EQ(r.chaseSightRange, -1); }},
      {"numbers: 31 bytes, no overflow, garbage reads 0",
       "HEAL_GROUP 99999999999999999999\nCHASE_GROUP_LEADER 12abc\nDANGER_ITEM x y\n"
       "SPEED 0000000000000000000000000000000900",
       [](const ZA_ActPatternData& r) {
         // The 20-digit number wraps to its low 32 bits rather than saturating; "12abc" reads its
         // leading digits, 12, and "x" reads 0.
         EXPECT_EQ(r.healGroup, 1661992959);  // the low 32 bits
         EXPECT_EQ(r.chaseGroupLeader, 12);
         EXPECT_EQ(r.dangerItemPercent, 0);
         // Only 31 bytes of a number are read; those are all zeros, so the speed reads 0 and is
         // raised to the minimum of 500.
         EXPECT_EQ(r.speed, 500) << "the first 31 bytes are zeros";
       }},
      {"DROP_ITEM 5 keeps three", "DROP_ITEM 5 a 10 b 20 c 300 d 40 e 50",
       [](const ZA_ActPatternData& r) {
         EXPECT_EQ(r.dropItemNames, (std::array<std::string, 3>{"a", "b", "c"}));
         // The count 5 exceeds the three slots, so d and e are dropped; c's 300 becomes 44 as a
         // signed byte.
         EXPECT_EQ(r.dropItemPercents, (std::array<int8_t, 3>{10, 20, 44}));
       }},
      {"DROP_ITEM fills from slot 0 and keeps the slots beyond its count", "DROP_ITEM 3 a 1 b 2 c 3\nDROP_ITEM 1 z 9",
       [](const ZA_ActPatternData& r) {
         // The second line writes only slot 0, so b and c from the first line stay in place.
         EXPECT_EQ(r.dropItemNames, (std::array<std::string, 3>{"z", "b", "c"}));
         EXPECT_EQ(r.dropItemPercents, (std::array<int8_t, 3>{9, 2, 3}));
       }},
      {"a comment needs two slashes", "// SPEED 700\n//SPEED 800\n/SPEED 900\n/ SPEED 900",
       [](const ZA_ActPatternData& r) { EXPECT_EQ(r.speed, 1000); }},
      {"DANGER_MESSAGE in quotes keeps its blanks", "DANGER_MESSAGE \"살려 줘!\" 30",
       [](const ZA_ActPatternData& r) {
         // The quotes are dropped and the blank inside kept; the percent after the closing quote
         // is still read.
         EXPECT_EQ(r.dangerMessage, "살려 줘!");
         EXPECT_EQ(r.dangerMessagePercent, 30);
       }},
      {"DANGER_MESSAGE without quotes: the second word is the percent", "DANGER_MESSAGE help me 30",
       [](const ZA_ActPatternData& r) {
         // Without quotes the message is the first word, "help", and "me" is read as the percent,
         // which is not a number and so gives 0.
         EXPECT_EQ(r.dangerMessage, "help");
         EXPECT_EQ(r.dangerMessagePercent, 0);
       }},
      {"an unterminated quote ends at the line's end", "DANGER_MESSAGE \"run away 30\nSPEED 600",
       [](const ZA_ActPatternData& r) {
         // The open quote takes the rest of its line, "30" included, but the next line is parsed
         // as usual.
         EXPECT_EQ(r.dangerMessage, "run away 30");
         EXPECT_EQ(r.dangerMessagePercent, 0);
         EXPECT_EQ(r.speed, 600);
       }},
      {"a 257-byte token: 255 bytes, its rest the next token", "DANGER_ITEM " + a255 + "45",
       [&](const ZA_ActPatternData& r) {
         // The token is a255 followed by "45": its first 255 bytes make the name and the remaining
         // "45" becomes the percent.
         EXPECT_EQ(r.dangerItemName, a255);
         EXPECT_EQ(r.dangerItemPercent, 45);
       }},
      {"a 300-byte token is cut on a character boundary", "DANGER_MESSAGE " + hangul150 + " 12",
       [&](const ZA_ActPatternData& r) {
         // Keeping 255 bytes would split the 128th character, so the cut stops at 254 bytes, 127
         // characters.
         EXPECT_EQ(r.dangerMessage, hangul150.substr(0, 254));
         EXPECT_EQ(r.dangerMessagePercent, 0) << "the rest of the text is read as the number";
       }},
      {"SET_INIT_TARGET: the whole token, capped at 255",
       "SET_INIT_TARGET \"마을 사람\"\nSET_INIT_TARGET\nDANGER_ITEM x 1",
       [](const ZA_ActPatternData& r) { EXPECT_EQ(r.initTargetName, "마을 사람"); }},
      {"SET_INIT_TARGET of 300 bytes", "SET_INIT_TARGET " + hangul150,
       [&](const ZA_ActPatternData& r) { EXPECT_EQ(r.initTargetName, hangul150.substr(0, 254)); }},
      {"list keys append; unknown names and missing pairs drop",
       "MAGIC_ATTACK 2 fire 10 ice 20\nMAGIC_ATTACK 1 bolt 300\nSKILL_ATTACK 3 bash 50 nosuch 10 kick 20\n"
       "DEFENCE_MAGIC 4 heal 60\nOTHER_TARGET_MATTACK 0 fire 10\nOTHER_TARGET_MATTACK -2 fire 10\n"
       "MAGIC_ATTACK 1 bash 5\nSKILL_ATTACK 2 fire 1 kick",
       [](const ZA_ActPatternData& r) {
         // bolt's 300 becomes 44, both MAGIC_ATTACK lines append to one list, and "MAGIC_ATTACK 1
         // bash 5" adds nothing because bash is a skill.
         EXPECT_EQ(PatternListEntries(r.magicAttacks), (PatternNames{"fire:10", "ice:20", "bolt:44"}));
         // nosuch is dropped; in the last line fire is no skill, and kick, lacking its percent, is
         // kept with 0.
         EXPECT_EQ(PatternListEntries(r.skillAttacks), (PatternNames{"bash:50", "kick:20", "kick:0"}));
         EXPECT_EQ(PatternListEntries(r.defenceMagic), (PatternNames{"heal:60"}));
         // Counts of 0 and -2 add no entries even though pairs follow them.
         EXPECT_TRUE(r.otherTargetMagic.Empty());
       }},
      {"a huge count reads to the line's end", "SKILL_ATTACK 2147483647 bash 1",
       [](const ZA_ActPatternData& r) { EXPECT_EQ(PatternListEntries(r.skillAttacks), (PatternNames{"bash:1"})); }},
      {"group keys", "CHASE_GROUP_LEADER 4\nHELP_GROUP_LEADER 50\nHEAL_GROUP 60",
       [](const ZA_ActPatternData& r) {
         EXPECT_EQ(r.chaseGroupLeader, 4);
         EXPECT_EQ(r.helpGroupLeader, 50);
         EXPECT_EQ(r.healGroup, 60);
       }},
      {"keys are case-sensitive and whole", "speed 700\nSPEEDY 800\nSPEED\t900 x",
       [](const ZA_ActPatternData& r) { EXPECT_EQ(r.speed, 900); }},
  };
  // Whatever its lines did, every case must still yield one valid block named p.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ZA_ActPatternData* r = Block(c.lines);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->valid, 1);
    EXPECT_EQ(r->name, "p");
    c.check(*r);
  }
}

TEST_F(PatternFile, BlocksAndWhatLiesBetweenThem) {
  struct Case {
    const char* what;
    std::string text;
    PatternNames names;
    int32_t firstSpeed;
  };
  const Case cases[] = {
      {"lines outside blocks are passed over",
       "SPEED 700\nMON_PATTERN_END\nMON_PATTERN_NAME a\nMON_PATTERN_END\nSPEED 800\nMON_PATTERN_NAME b\n"
       "MON_PATTERN_END",
       {"a", "b"},
       1000},
      {"a second MON_PATTERN_NAME inside a block is ignored",
       "MON_PATTERN_NAME a\nSPEED 700\nMON_PATTERN_NAME b\nMON_PATTERN_END\n",
       {"a"},
       700},
      {"an unfinished last block is dropped",
       "MON_PATTERN_NAME a\nMON_PATTERN_END\nMON_PATTERN_NAME c\nSPEED 600\nMON_PATTERN_E",
       {"a"},
       1000},
      {"duplicate names are kept in order",
       "MON_PATTERN_NAME a\nSPEED 700\nMON_PATTERN_END\r\n\r\n"
       "MON_PATTERN_NAME a\nSPEED 900\nMON_PATTERN_END",
       {"a", "a"},
       700},
      {"CR, LF and runs of them break lines", "\r\rMON_PATTERN_NAME a\rSPEED 600\r\n\n\rMON_PATTERN_END", {"a"}, 600},
      {"a key never continues on the next line", "MON_PATTERN_NAME\na\nMON_PATTERN_END\n", {""}, 1000},
      {"blanks around the key", "  MON_PATTERN_NAME   \"two words\"  \n\t MON_PATTERN_END \t", {"two words"}, 1000},
      {"nothing", "", {}, 0},
      {"no block", "SPEED 700\n// MON_PATTERN_NAME x\n", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table.Clear();
    table.ParseAll(c.text);
    EXPECT_EQ(Names(), c.names);
    // firstSpeed is 0 in the cases that keep nothing, and it is read only when a record exists.
    if (table.Count() > 0) {
      EXPECT_EQ(table.GetAt(0)->speed, c.firstSpeed);
      // With duplicate names Find returns the first record: in the duplicate case the one with
      // speed 700, not 900.
      EXPECT_EQ(table.Find(c.names[0]), table.GetAt(0)) << "the first of a name wins";
    }
  }
  // A name no block used finds nothing, and a negative index gives null instead of a read.
  EXPECT_EQ(table.Find("zz"), nullptr);
  EXPECT_EQ(table.GetAt(-1), nullptr);
}

TEST_F(PatternFile, ParseBlockReturnsThePositionBehindTheEndLine) {
  ZA_ActPatternData r;
  const std::string text = "x\nMON_PATTERN_NAME a\nMON_PATTERN_END\nMON_PATTERN_NAME b";
  // The result is the index just past the newline after MON_PATTERN_END, where the next block's
  // line starts; the "x" line before the block is passed over.
  EXPECT_EQ(r.ParseBlock(text), text.find("\nMON_PATTERN_NAME b") + 1);
  EXPECT_EQ(r.name, "a");
  ZA_ActPatternData last;
  // With no newline after the end line, the position is the text's length: 18 + 1 + 15 = 34 bytes.
  EXPECT_EQ(last.ParseBlock("MON_PATTERN_NAME a\nMON_PATTERN_END"), 34u);
  ZA_ActPatternData cut;
  // A block without its end line yields no position and leaves the record invalid.
  EXPECT_FALSE(cut.ParseBlock("MON_PATTERN_NAME a\nSPEED 600").has_value());
  EXPECT_EQ(cut.valid, 0);
  // Reset takes the record back to its defaults and frees its actions.
  ASSERT_TRUE(r.ParseBlock("MON_PATTERN_NAME z\nMAGIC_ATTACK 1 fire 5\nSPEED 700\nMON_PATTERN_END").has_value());
  // r is reused after a second parse with an action and a speed, so Reset is shown clearing a
  // filled record.
  r.Reset();
  EXPECT_EQ(r.valid, 0);
  EXPECT_EQ(r.name, "");
  EXPECT_EQ(r.speed, 1000);
  EXPECT_TRUE(r.magicAttacks.Empty());
}

TEST_F(PatternFile, HostileBytesNeverReadOutOfBounds) {
  // A 10 KB line, far beyond the 255-byte token cap and the 31-byte number limit.
  const std::string longLine(10 * 1024, 'A');
  std::string withNul = "MON_PATTERN_NAME a";
  withNul += '\0';
  withNul += "b\nDANGER_MESSAGE x";
  withNul += '\0';
  withNul += "y 5\nMON_PATTERN_END";
  std::string binary;
  // Every byte value, zero and line breaks included, placed before, inside and after a block.
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  const std::vector<std::string> inputs = {
      "MON_PATTERN_NAME a\n" + longLine + "\nSPEED " + longLine + "\nMON_PATTERN_END",
      "MON_PATTERN_NAME \"" + longLine + "\nMON_PATTERN_END",
      withNul,
      binary + "MON_PATTERN_NAME a\n" + binary + "\nMON_PATTERN_END\n" + binary,
      "MON_PATTERN_NAME \xB0",  // a lead byte at the very end
      "MON_PATTERN_NAME a\nDANGER_MESSAGE \"\xB0",
  };
  for (const std::string& in : inputs) {
    // An exact-size copy, so that the sanitizer sees a read past the end.
    std::vector<uint8_t> exact(in.begin(), in.end());
    exact.shrink_to_fit();
    // The fuzzing entry point is expected to return true on every one of these inputs.
    EXPECT_TRUE(ParsePatternFileForFuzzing(exact.data(), exact.size()));
  }
  // Parsed once more through the table to check what the zero bytes became.
  table.ParseAll(withNul);
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(table.GetAt(0)->name, std::string("a\0b", 3)) << "a zero byte is an ordinary byte of its token";
  EXPECT_EQ(table.GetAt(0)->dangerMessage, std::string("x\0y", 3));
  // The zero byte does not end the line, so the percent 5 after "y" is still read.
  EXPECT_EQ(table.GetAt(0)->dangerMessagePercent, 5);
}

TEST_F(PatternFile, BoundedFuzzRun) {
  // 2000 mutations of the seed pattern texts, each fed to the same entry point as above.
  fuzzseeds::RunMutations(fuzzseeds::PatternTexts(), ParsePatternFileForFuzzing, 2000);
}

TEST_F(PatternFile, LoadReadsTheArchiveEntryAndAMissingOneChangesNothing) {
  const std::string text = "MON_PATTERN_NAME a\nMON_PATTERN_END";
  // The archive holds the entry only while adv is in scope.
  qvtest::ScopedArchive adv(GetAdvArchive(), {{"pattern.txt", std::vector<uint8_t>(text.begin(), text.end())}});
  EXPECT_TRUE(ZA_ActPatternData::Load(table, ZA_ActPatternTable::kArchiveEntry));
  EXPECT_EQ(Names(), (PatternNames{"a"}));
  // A missing entry or a null name returns false and leaves the table as the first load filled it.
  EXPECT_FALSE(ZA_ActPatternData::Load(table, "nopattern.txt"));
  EXPECT_FALSE(ZA_ActPatternData::Load(table, nullptr));
  EXPECT_EQ(Names(), (PatternNames{"a"}));
}

TEST(ZA_ActPatternTable, TheSampleFileNamesRowsOfTheSampleTables) {
  // The action rows of the sample tables, by name, for the rules whose pattern table the sample
  // file loads into.
  ActionTestRules rules{"PlainAttackSkill", "KickSkill",       "SenseMonsterSkill", "StunSpell",
                        "AttackSpell",      "HealSpell",       "CurseSpell",        "SleepSpell",
                        "PoisonSpell",      "CurePoisonSpell", "RemoveSleepSpell",  "RecoverSpell"};
  const std::string text = adventure_sample::PatternText();
  qvtest::ScopedArchive adv(GetAdvArchive(), {{"bi_skill.daz", adventure_sample::SkillTableBytes()},
                                              {"bi_spell.daz", adventure_sample::SpellTableBytes()},
                                              {"pattern.txt", std::vector<uint8_t>(text.begin(), text.end())}});
  ZA_SkillDataTable skills;
  ZA_SpellDataTable spells;
  // Both tables must load every sample row, or the action names in the patterns could not resolve.
  ASSERT_EQ(skills.LoadFromArchive(ZA_SkillDataTable::kArchiveEntry).added, adventure_sample::kSkillTableRows);
  ASSERT_EQ(spells.LoadFromArchive(ZA_SpellDataTable::kArchiveEntry).added, adventure_sample::kSpellTableRows);
  ZA_ItemDataTable items;
  // Items load from bytes, not from the archive, and serve only to check the item names the
  // patterns mention.
  ASSERT_EQ(items.LoadFromBytes(adventure_sample::ItemTableBytes()).added, adventure_sample::kItemTableRows);

  // The rules' own table, so its records point into the rules' action tables.
  ZA_ActPatternTable& table = rules.rules.Patterns();
  ASSERT_TRUE(ZA_ActPatternData::Load(table, ZA_ActPatternTable::kArchiveEntry));
  ASSERT_EQ(table.Count(), adventure_sample::kPatternRecords);
  for (const char* name :
       {adventure_sample::kAttackerPattern, adventure_sample::kHealerPattern, adventure_sample::kGuardPattern,
        adventure_sample::kEscortPattern, adventure_sample::kDenPattern}) {
    SCOPED_TRACE(name);
    const ZA_ActPatternData* r = table.Find(name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->valid, 1);
    // Empty slots are unused; each filled drop slot and the danger item must name an item row.
    for (const std::string& item : r->dropItemNames) {
      if (!item.empty()) {
        EXPECT_NE(items.FindByName(item), nullptr) << item;
      }
    }
    if (!r->dangerItemName.empty()) {
      EXPECT_NE(items.FindByName(r->dangerItemName), nullptr);
    }
  }
  const ZA_ActPatternData& attacker = *table.Find(adventure_sample::kAttackerPattern);
  EXPECT_EQ(PatternListEntries(attacker.skillAttacks), (PatternNames{"기본공격:100"}));
  EXPECT_EQ(attacker.firstAttack, 1);
  EXPECT_EQ(attacker.dangerMessage, "살려 줘!");
  const ZA_ActPatternData& healer = *table.Find(adventure_sample::kHealerPattern);
  EXPECT_EQ(PatternListEntries(healer.magicAttacks), (PatternNames{"공격마법:40"}));
  EXPECT_EQ(healer.healGroup, 50);
  EXPECT_EQ(healer.decomaGroup, 1);
  // kPoison indexes the despell array, whose order the key test above fixed.
  EXPECT_EQ(healer.despell[ZA_ActPatternData::kPoison], 1);
  EXPECT_EQ(table.Find(adventure_sample::kGuardPattern)->returnHome, 1);
  const ZA_ActPatternData& escort = *table.Find(adventure_sample::kEscortPattern);
  EXPECT_EQ(escort.firstAttack, 0);
  EXPECT_EQ(escort.chaseGroupLeader, 2);
  EXPECT_EQ(escort.dangerItemName, "비상약");
  const ZA_ActPatternData& den = *table.Find(adventure_sample::kDenPattern);
  EXPECT_EQ(den.firstAttack, 1);
  EXPECT_EQ(den.noWandering, 1);
  EXPECT_EQ(den.returnHome, 1);
  EXPECT_EQ(den.targetSightRange, 3);
  // The records' actions point into the definition tables: the server
  // empties the pattern table before it deletes them.
  rules.rules.ClearPatterns();
  // The reference still names the rules' table, which the clear has left empty.
  EXPECT_EQ(table.Count(), 0);
}
