// The spell and skill reader and the event reader over damaged forms of two
// sample tables: every prefix of the rows, every prefix of every field, and
// seeded mutations of the table bodies. Under the sanitizers this shows that
// no input reads out of bounds, and the readers keep their promises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/info/EventConstraint.h"
#include "dialogs/info/SpellSkillConstraint.h"
#include "support/FuzzMutations.h"
#include "support/MetaTableBuilder.h"
#include "world/WorldLog.h"

namespace {

using qvtest::MetaTableBuilder;

std::vector<qvfmt::MetaRowContents> InfoFuzzSpellRows() {
  return {
      {"Spell", {}},
      {"Fire", {"10/2", "3/40/50/1", "18/0/0/0/0", "0/0", "\xB0\xA1\xB0\x2F/5/9", "Hot$Burns"}},
      {"\xB3\xAA\xB9\xAB", {"1/0/20", "7/0/0/2", "1/2/3/4/5", "Fire/3", "0/0", "\xB0\x24$"}},
      {"Spell_End", {}},
      {"Skill", {"x"}},
      {"Kick", {"5", "1", "", "", "", ""}},
      {"Skill_End", {}},
  };
}

std::vector<qvfmt::MetaRowContents> InfoFuzzEventRows() {
  return {
      {"1_start", {}},
      {"1_title", {"First"}},
      {"1_id", {"d1"}},
      {"1_qual", {"12", "3"}},
      {"1_sum", {"a$b"}},
      {"1_result", {"done"}},
      {"1_sub", {}},
      {"1_end", {}},
      {"2_start", {}},
      {"2_title", {"Second"}},
      {"2_id", {"d2"}},
      {"2_qual", {"345", "12345"}},
      {"2_sum", {"$\xB0\x24"}},
      {"2_result", {""}},
      {"2_sub", {"d1", "", "x"}},
      {"2_end", {}},
  };
}

// False when a reader broke a promise on the table.
bool InfoFuzzCheck(const MetaTable& table) {
  SpellSkillLists lists;
  ReadSpellSkillTable(table, &lists);
  if (lists.spells.size() + lists.skills.size() > table.GetRowCount()) return false;
  for (const SpellSkillList* list : {&lists.spells, &lists.skills})
    for (const auto& r : *list)
      if (!r || r->GetName().empty() || r->GetRequirementCount() != 8 || r->GetDescriptionLineCount() < 1) return false;
  for (EventTableRecovery recovery : {EventTableRecovery::StopAtBadEvent, EventTableRecovery::SkipToNextStart}) {
    EventList events;
    LoadEventTable(table, &events, recovery);
    if (events.size() * 8 > table.GetRowCount()) return false;
    for (const auto& e : events)
      if (e->GetSummaryCount() < 1 || e->GetResultCount() < 1) return false;
  }
  return true;
}

// Every prefix of the rows, and every row with one field cut at every
// length (the other rows whole).
void InfoFuzzPrefixes(const std::vector<qvfmt::MetaRowContents>& rows) {
  const MetaTableBuilder whole(rows);
  for (size_t n = 0; n <= rows.size(); ++n) ASSERT_TRUE(InfoFuzzCheck(*whole.BuildFirst(n))) << n << " rows";
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t f = 0; f < rows[r].fields.size(); ++f) {
      for (size_t cut = 0; cut < rows[r].fields[f].size(); ++cut) {
        std::vector<qvfmt::MetaRowContents> damaged = rows;
        damaged[r].fields[f].resize(cut);
        ASSERT_TRUE(InfoFuzzCheck(*MetaTableBuilder(damaged).Build())) << "row " << r << " field " << f;
      }
      std::vector<qvfmt::MetaRowContents> fewer = rows;
      fewer[r].fields.resize(f);
      ASSERT_TRUE(InfoFuzzCheck(*MetaTableBuilder(fewer).Build())) << "row " << r << " with " << f << " fields";
    }
  }
}

TEST(InfoTablesFuzz, EveryPrefixOfTheSampleTables) {
  WorldLogSink old = SetWorldLogSink([](WorldLogLevel, const std::string&) {});
  InfoFuzzPrefixes(InfoFuzzSpellRows());
  InfoFuzzPrefixes(InfoFuzzEventRows());
  SetWorldLogSink(old);
}

TEST(InfoTablesFuzz, MutatedTableBodies) {
  WorldLogSink old = SetWorldLogSink([](WorldLogLevel, const std::string&) {});
  const std::vector<std::vector<uint8_t>> seeds = {MetaTableBuilder(InfoFuzzSpellRows()).Body(),
                                                   MetaTableBuilder(InfoFuzzEventRows()).Body()};
  fuzzseeds::RunMutations(
      seeds,
      [](const uint8_t* data, size_t size) {
        auto table = ParseMetaTableBody(data, size);
        return !table || InfoFuzzCheck(*table);
      },
      3000);
  SetWorldLogSink(old);
}

}  // namespace
