// The "SClass%d" table reader, the records it builds, their requirement
// lines and their check against a fake player.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "core/GeneralTextFile.h"
#include "core/Language.h"
#include "dialogs/info/SpellSkillConstraint.h"
#include "platform/CodePage.h"
#include "support/FakeInfoPlayer.h"
#include "support/MetaTableBuilder.h"
#include "support/ScopedArchive.h"

namespace {

using qvtest::MetaTableBuilder;

std::vector<uint8_t> SpellSkillMessageTable(const std::map<int, std::string>& texts) {
  std::string table;
  for (int i = 0; i < Language::kMessageCount; ++i) {
    const auto it = texts.find(i);
    // Each untouched index gets a distinct placeholder, so a requirement line read from an
    // unexpected index shows up as "mN" in a failed expectation.
    table += (it != texts.end() ? it->second : "m" + std::to_string(i)) + "\r\n";
  }
  return std::vector<uint8_t>(table.begin(), table.end());
}

// The message table with the requirement texts of the record.
struct SpellSkillStage {
  // Messages 54 to 63 are the pieces the requirement lines are assembled from, as the expected
  // strings show: 54 is the level label, 55 the grade text, 56 the second-level text with one %d,
  // 57 to 61 the five minimum labels, 62 the "Need" prefix and 63 the "None" text. Only
  // secondLevel varies, so the formatting of message 56 can be probed.
  explicit SpellSkillStage(std::string secondLevel = "Second %d")
      : national(GetNationalArchive(), {{"msg.tbl", SpellSkillMessageTable({{54, "Level"},
                                                                            {55, "Grade"},
                                                                            {56, secondLevel},
                                                                            {57, "Str"},
                                                                            {58, "Int"},
                                                                            {59, "Wis"},
                                                                            {60, "Dex"},
                                                                            {61, "Con"},
                                                                            {62, "Need"},
                                                                            {63, "None"}})}}),
        language(std::make_unique<Language>()) {
    Language::SetLanguage(0);
  }

  // Declared before language, so the archive with msg.tbl is mounted before the Language is
  // constructed, and it is unmounted only after the Language is destroyed.
  qvtest::ScopedArchive national;
  std::unique_ptr<Language> language;
};

// Wraps the fields in a one-row meta table keyed by key and returns FromRow's result, which is
// null for a rejected row. The key becomes the record's name.
std::unique_ptr<SpellSkillConstraint> SpellSkillRecord(const std::vector<std::string>& fields,
                                                       const std::string& key = "Fire") {
  auto table = MetaTableBuilder().Row(key, fields).Build();
  return SpellSkillConstraint::FromRow(*table->GetRow(0));
}

std::vector<std::string> SpellSkillNames(const SpellSkillList& list) {
  std::vector<std::string> names;
  for (const auto& r : list) names.push_back(r->GetName());
  return names;
}

// The smallest row these tests use that still builds a record: six fields, level 1, zero icon and
// minimums, two "0/0" prerequisites and a one-line description. A row with five fields builds
// nothing.
const std::vector<std::string> kSpellSkillPlainRow = {"1", "0", "0", "0/0", "0/0", "d"};

// Only rows between a "Spell" or "Skill" row and the next section or end row become records.
// Either end row closes whichever section is open, and the fields of a section row are ignored.
// Empty slots, keyless rows and short rows are skipped without leaving a gap.
TEST(SpellSkillTable, SectionsSortRowsIntoTheTwoLists) {
  const auto row = kSpellSkillPlainRow;
  MetaTableBuilder b;
  b.Row("Outside", row)  // before any section: ignored
      .Row("Spell", {"fields", "of", "section", "rows", "are", "ignored"})
      .Row("Fire", row)
      .EmptySlot()
      .Row("Short", {"1", "2", "3", "4", "5"})  // five fields: no record, no place
      .Row("", row)                             // no key
      .Row("Ice", row)
      .Row("Skill_End")  // closes the spell section too
      .Row("Between", row)
      .Row("Skill")
      .Row("Kick", row)
      .Row("Spell")  // switches without an end row
      .Row("Wind", row)
      .Row("Spell_End")
      .Row("spell", row);  // keys are case-sensitive: a data row outside
  SpellSkillLists lists;
  // This extra record does not appear among the expected names, which shows that
  // ReadSpellSkillTable empties both lists before it fills them.
  lists.spells.push_back(std::make_unique<SpellSkillConstraint>());  // an old record goes
  ReadSpellSkillTable(*b.Build(), &lists);
  EXPECT_EQ(SpellSkillNames(lists.spells), (std::vector<std::string>{"Fire", "Ice", "Wind"}));
  EXPECT_EQ(SpellSkillNames(lists.skills), (std::vector<std::string>{"Kick"}));

  // The lists were filled by the previous read. A table without section rows still resets them, so
  // both lists end up empty.
  ReadSpellSkillTable(*MetaTableBuilder().Row("Fire", row).Row("Ice", row).Build(), &lists);
  EXPECT_TRUE(lists.spells.empty());
  EXPECT_TRUE(lists.skills.empty());
}

// Field 0 is level, level/grade or level/grade/second, and the number of slash values picks the
// tab. For example, "25" gives tab 0, "0/3" gives tab 1, "1/0/20" gives tab 2, and "x/y/z/9" gives
// zeros on tab 0.
TEST(SpellSkillTable, RowFieldsFillTheRecord) {
  SpellSkillStage stage;
  struct Case {
    std::string field0;
    int32_t level, grade, second, tab;
  };
  const Case cases[] = {{"25", 25, 0, 0, 0}, {"0/3", 0, 3, 0, 1}, {"1/0/20", 1, 0, 20, 2}, {"x/y/z/9", 0, 0, 0, 0}};
  for (const Case& c : cases) {
    // The seventh field "extra" does not stop the record from being built; fields past the sixth
    // go unread.
    auto r = SpellSkillRecord({c.field0, "3/40/50/1", "18/0/7/-2", "0/0", "\xB0\xA1\xB0\xA2/5/9", "a$$b", "extra"});
    ASSERT_TRUE(r) << c.field0;
    EXPECT_EQ(r->requiredLevel, c.level) << c.field0;
    EXPECT_EQ(r->requiredGrade, c.grade) << c.field0;
    EXPECT_EQ(r->requiredSecondLevel, c.second) << c.field0;
    EXPECT_EQ(r->GetTab(), c.tab) << c.field0;
  }
  auto r = SpellSkillRecord({"25", "3/40/50/1", "18/0/7/-2", "0/0", "\xB0\xA1\xB0\xA2/5/9", "a$$b"});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetName(), "Fire");
  EXPECT_EQ((std::vector<int32_t>{r->iconFrame, r->iconX, r->iconY, r->iconGroup}),
            (std::vector<int32_t>{3, 40, 50, 1}));
  // "18/0/7/-2" holds only four values: "-2" is stored as 2, and the missing fifth minimum is 0.
  EXPECT_EQ(std::vector<int32_t>(r->minimums, r->minimums + 5), (std::vector<int32_t>{18, 0, 7, 2, 0}));
  ASSERT_EQ(r->prerequisites.size(), 2u);
  // The row reader keeps a prerequisite named "0". The text reader drops "0 / 0" pairs entirely.
  EXPECT_EQ(r->prerequisites[0].name, "0");
  // The double-byte name is kept byte for byte; the level is the second slash value, and "/9" past
  // it is dropped.
  EXPECT_EQ(r->prerequisites[1].name, "\xB0\xA1\xB0\xA2");
  EXPECT_EQ(r->prerequisites[1].level, 5);
  ASSERT_EQ(r->GetDescriptionLineCount(), 3);
  EXPECT_EQ(r->GetDescriptionLine(0), "a");
  EXPECT_EQ(r->GetDescriptionLine(1), "");
  EXPECT_EQ(r->GetDescriptionLine(2), "b");
  // Indexes outside the line range, 3 and -1, give an empty string rather than failing.
  EXPECT_EQ(r->GetDescriptionLine(3), "");
  EXPECT_EQ(r->GetDescriptionLine(-1), "");
}

// Neither the 5000-byte prerequisite name, nor the 3000+2000-byte description, nor the 255-byte
// key is shortened in the record or in its requirement line.
TEST(SpellSkillTable, LongFieldsAreKeptWhole) {
  SpellSkillStage stage;
  const std::string name(5000, 'n');
  const std::string description = std::string(3000, 'a') + "$" + std::string(2000, 'b');
  auto r = SpellSkillRecord({"1", "0", "0", name + "/7", "0/0", description}, std::string(255, 'k'));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->prerequisites[0].name, name);
  EXPECT_EQ(r->prerequisites[0].level, 7);
  ASSERT_EQ(r->GetDescriptionLineCount(), 2);
  EXPECT_EQ(r->GetDescriptionLine(1).size(), 2000u);
  EXPECT_EQ(r->GetRequirementLine(6), "Need1 : " + name + " 7");
}

TEST(SpellSkillRequirements, LinesShowEachRequirement) {
  struct Case {
    std::string secondLevelText;
    std::string field0;
    std::string line0;
  };
  const Case cases[] = {
      {"Second %d", "12", "Level : 12"},           {"Second %d", "12/3", "Level : Grade"},
      {"Second %d", "0/3/5", "Level : Second 5"},  {"%d%d", "0/0/5", "Level : 5%d"},  // one number, the rest stays text
      {"%s%s", "0/0/5", "Level : %s%s"},                                              // table text is never a format
      {"no number", "0/0/5", "Level : no number"},
  };
  for (const Case& c : cases) {
    SpellSkillStage stage(c.secondLevelText);
    auto r = SpellSkillRecord({c.field0, "0", "18/1/2/3/4", "Fire/5", "0/0", "d"});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->GetRequirementCount(), 8) << c.field0;
    EXPECT_EQ(r->GetRequirementLine(0), c.line0) << c.secondLevelText;
    if (c.field0 != "12") continue;
    const std::vector<std::string> rest = {"Str : 18", "Int : 1",        "Wis : 2",     "Dex : 3",
                                           "Con : 4",  "Need1 : Fire 5", "Need2 : None"};
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(r->GetRequirementLine(i + 1), rest[static_cast<size_t>(i)]);
    EXPECT_EQ(r->GetRequirementLine(8), "");
  }
}

// The line count is 6 plus the number of prerequisites, but never less than 8. With none there are
// still two "None" lines; with three there are 9. The "0" prerequisite in the middle keeps its
// place, so "C" is Need3.
TEST(SpellSkillRequirements, PrerequisiteLinesRunToAtLeastTwo) {
  SpellSkillStage stage;
  SpellSkillConstraint r;
  r.BuildRequirementTexts();
  ASSERT_EQ(r.GetRequirementCount(), 8);
  EXPECT_EQ(r.GetRequirementLine(6), "Need1 : None");
  EXPECT_EQ(r.GetRequirementLine(7), "Need2 : None");
  r.prerequisites = {{"A", 1}, {"0", 0}, {"C", 3}};
  r.BuildRequirementTexts();
  ASSERT_EQ(r.GetRequirementCount(), 9);
  EXPECT_EQ(r.GetRequirementLine(8), "Need3 : C 3");
}

// CheckRequirements returns the verdict and writes one flag per requirement line, 1 for met. With
// weak against full, level 19 < 20, then minimums 9<10, 11≥11, 11<12, 13≥13 and 13<14, and both
// prerequisites unknown, give {0,0,1,0,1,0,0,0}. Grade and second level fold into flag 0. A known
// spell or skill meets a prerequisite when either level reaches it, but a level of -1 fails even
// against 0.
TEST(SpellSkillRequirements, CheckFlagsEveryUnmetLine) {
  SpellSkillStage stage;
  // Level 20, grade 3, second level 5, minimums 10/11/12/13/14, known spell
  // or skill "Fire" at 5 and "Ice" at 0.
  auto full = SpellSkillRecord({"20/3/5", "0", "10/11/12/13/14", "Fire/5", "Ice/0", "d"});
  auto plain = SpellSkillRecord({"20", "0", "0", "0/0", "0/0", "d"});
  ASSERT_TRUE(full && plain);
  const InfoCharacter strong{30, 5, 10, 11, 12, 13, 14};
  const InfoCharacter weak{19, 4, 9, 11, 11, 13, 13};
  const InfoProfile pathed{2, 3, 1};
  const InfoProfile server{2, 0, 0};  // what the in-process server sends
  struct Case {
    const char* what;
    const SpellSkillConstraint* record;
    std::optional<InfoCharacter> character;
    std::optional<InfoProfile> profile;
    std::map<std::string, int32_t> spells, skills;
    bool verdict;
    std::vector<uint8_t> flags;
  };
  const Case cases[] = {
      {"everything met", full.get(), strong, pathed, {{"Fire", 5}}, {{"Ice", 0}}, true, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"every check runs", full.get(), weak, server, {}, {}, false, {0, 0, 1, 0, 1, 0, 0, 0}},
      {"missing panes count as met, prerequisites do not", full.get(), {}, {}, {}, {}, false, {1, 1, 1, 1, 1, 1, 0, 0}},
      {"no prerequisites, no panes", plain.get(), {}, {}, {}, {}, true, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"spell 3, skill 7 against 5: the skill meets it",
       full.get(),
       strong,
       pathed,
       {{"Fire", 3}, {"Ice", 0}},
       {{"Fire", 7}},
       true,
       {1, 1, 1, 1, 1, 1, 1, 1}},
      {"spell 3, skill 4 against 5",
       full.get(),
       strong,
       pathed,
       {{"Fire", 3}, {"Ice", 0}},
       {{"Fire", 4}},
       false,
       {1, 1, 1, 1, 1, 1, 0, 1}},
      {"a slot without level (-1) against 0",
       full.get(),
       strong,
       pathed,
       {{"Fire", 5}, {"Ice", -1}},
       {},
       false,
       {1, 1, 1, 1, 1, 1, 1, 0}},
      {"second level needs the own character",
       full.get(),
       {},
       pathed,
       {{"Fire", 5}, {"Ice", 0}},
       {},
       false,
       {0, 1, 1, 1, 1, 1, 1, 1}},
      {"second level needs the flag",
       full.get(),
       strong,
       InfoProfile{2, 3, 0},
       {{"Fire", 5}, {"Ice", 0}},
       {},
       false,
       {0, 1, 1, 1, 1, 1, 1, 1}},
      {"level alone", plain.get(), weak, server, {}, {}, false, {0, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    FakeInfoPlayer player;
    player.character = c.character;
    player.profile = c.profile;
    player.spells = c.spells;
    player.skills = c.skills;
    // Starting with {9} shows that the flags replace what the vector held rather than being
    // appended to it.
    std::vector<uint8_t> flags = {9};
    EXPECT_EQ(c.record->CheckRequirements(&player, &flags), c.verdict) << c.what;
    EXPECT_EQ(flags, c.flags) << c.what;
    // A null flags pointer is accepted, and the verdict is unchanged.
    EXPECT_EQ(c.record->CheckRequirements(&player, nullptr), c.verdict) << c.what;
  }
  std::vector<uint8_t> flags;
  // A null player passes only records without prerequisites. The missing character and profile
  // count as met, but prerequisites do not.
  EXPECT_TRUE(plain->CheckRequirements(nullptr, &flags));
  EXPECT_FALSE(full->CheckRequirements(nullptr, &flags));
}

// The record a text stream gives, or null.
struct SpellSkillTextCase {
  const char* what;
  std::string text;
  bool built;
  std::string name;
  std::vector<int32_t> levels, icon, minimums;
  std::vector<std::pair<std::string, int32_t>> prerequisites;
  std::vector<std::string> description;
};

// SCOPED_TRACE labels each failure with the case. The ASSERT stops the check when only one of the
// record and the expectation exists.
void ExpectSpellSkillText(const SpellSkillTextCase& c, const SpellSkillConstraint* r) {
  SCOPED_TRACE(c.what);
  ASSERT_EQ(r != nullptr, c.built);
  if (!r) return;
  EXPECT_EQ(r->GetName(), c.name);
  EXPECT_EQ((std::vector<int32_t>{r->requiredLevel, r->requiredGrade, r->requiredSecondLevel}), c.levels);
  EXPECT_EQ((std::vector<int32_t>{r->iconFrame, r->iconX, r->iconY, r->iconGroup}), c.icon);
  EXPECT_EQ(std::vector<int32_t>(r->minimums, r->minimums + SpellSkillConstraint::kMinimumCount), c.minimums);
  std::vector<std::pair<std::string, int32_t>> prerequisites;
  for (const auto& p : r->prerequisites) prerequisites.emplace_back(p.name, p.level);
  EXPECT_EQ(prerequisites, c.prerequisites);
  std::vector<std::string> lines;
  for (int32_t i = 0; i < r->GetDescriptionLineCount(); ++i) lines.push_back(r->GetDescriptionLine(i));
  EXPECT_EQ(lines, c.description);
}

// FromText reads, in order: a name, the slash values of field 0, the icon values, five minimums,
// prerequisites as name / level or name - level, and then the description. A value not starting
// with a digit reads as 0: "x5" gives 0 and "x4" gives 0. Values past a field's count are dropped,
// so "1/2/3/4" gives {1,2,3}.
TEST(SpellSkillText, ReadsOneRecordPerCall) {
  // The double-byte case below depends on this code page being active when the text is scanned.
  plat::SetActiveCodePage(plat::kCodePageKorean);
  const std::vector<int32_t> none5 = {0, 0, 0, 0, 0};
  const SpellSkillTextCase cases[] = {
      {"slash values and two prerequisites named 0",
       "Fire 10 / 2 3/40/50/1 18 0 0 0 0 0 / 0 0 / 0 Hot$Burns",
       true,
       "Fire",
       {10, 2, 0},
       {3, 40, 50, 1},
       {18, 0, 0, 0, 0},
       {},
       {"Hot", "Burns"}},
      {"a single icon value; the minimums need no separator",
       "Ice 5 7 1 2 3 4 5 Fire / 3 Wind - 2 Cold",
       true,
       "Ice",
       {5, 0, 0},
       {7, 0, 0, 0},
       {1, 2, 3, 4, 5},
       {{"Fire", 3}, {"Wind", 2}},
       {"Cold"}},
      {"values past the field's count are dropped; a number is the digits a token begins with",
       "Bolt 1/2/3/4 x5/6/7/8/9 0 0 0 0 0 0 / 0 Rain / x4 d",
       true,
       "Bolt",
       {1, 2, 3},
       {0, 6, 7, 8},
       none5,
       {{"Rain", 0}},
       {"d"}},
      {"a level that ends its line: the description is the next line",
       "Heal 1 2 0 0 0 0 0 Fire / 3 Cure / 4\nMends$$wounds\nNext 1",
       true,
       "Heal",
       {1, 0, 0},
       {2, 0, 0, 0},
       none5,
       {{"Fire", 3}, {"Cure", 4}},
       {"Mends", "", "wounds"}},
      {"comment lines come before the name",
       "; the first spell\n  ;again, here\nWind 1 2 3 4 5 6 7 0 / 0 0 / 0 Gust",
       true,
       "Wind",
       {1, 0, 0},
       {2, 0, 0, 0},
       {3, 4, 5, 6, 7},
       {},
       {"Gust"}},
      {"double-byte characters join letters and digits in a word",
       "\xB9\xD9\xB6\xF7_2 1 2 0 0 0 0 0 \xBA\xD2x / 5 0 / 0 \xC7\xB3",
       true,
       "\xB9\xD9\xB6\xF7_2",
       {1, 0, 0},
       {2, 0, 0, 0},
       none5,
       {{"\xBA\xD2x", 5}},
       {"\xC7\xB3"}},
      {"a name that begins with a digit", "5Fire 1 2 0 0 0 0 0 0 / 0 0 / 0 d", false, "", {}, {}, {}, {}, {}},
      {"a name that begins with punctuation", "@Fire 1 2 0 0 0 0 0 0 / 0 0 / 0 d", false, "", {}, {}, {}, {}, {}},
      {"the end of the text", "", false, "", {}, {}, {}, {}, {}},
      {"nothing but comments", "; one\n; two three\n", false, "", {}, {}, {}, {}, {}},
  };
  // Each case gets its own stream over the string's buffer, and FromText reads one record from it.
  for (const SpellSkillTextCase& c : cases) {
    GeneralTextFile text = GeneralTextFile::FromBuffer(c.text.data(), static_cast<int32_t>(c.text.size()));
    ExpectSpellSkillText(c, SpellSkillConstraint::FromText(text).get());
  }
}

// Each FromText call resumes where the last one stopped. Comment lines are skipped, and a
// description on its own line ("Burns") belongs to the record before it. Once the text is used up,
// the next call returns null.
TEST(SpellSkillText, ReadsRecordsInTurnUntilTheTextEnds) {
  SpellSkillStage stage;
  const std::string text =
      "; spells of the class\n"
      "Fire 10 3 0 0 0 0 0 0 / 0 0 / 0\n"
      "Burns\n"
      "Ice 20/1 4/8/8 0 0 9 0 0 Fire / 5 0 / 0 Cold$Slow\n";
  GeneralTextFile stream = GeneralTextFile::FromBuffer(text.data(), static_cast<int32_t>(text.size()));
  const auto fire = SpellSkillConstraint::FromText(stream);
  const auto ice = SpellSkillConstraint::FromText(stream);
  ASSERT_TRUE(fire && ice);
  EXPECT_EQ(fire->GetName(), "Fire");
  EXPECT_EQ(fire->GetDescriptionLine(0), "Burns");
  EXPECT_EQ(ice->GetName(), "Ice");
  EXPECT_EQ(ice->GetTab(), 1);
  EXPECT_EQ(ice->minimums[2], 9);
  // The requirement lines are built: the level, five minimums, two
  // prerequisite lines.
  EXPECT_EQ(ice->GetRequirementCount(), 8);
  EXPECT_EQ(ice->GetRequirementLine(6), "Need1 : Fire 5");
  EXPECT_EQ(ice->GetRequirementLine(7), "Need2 : None");
  EXPECT_EQ(SpellSkillConstraint::FromText(stream), nullptr);
}

}  // namespace
