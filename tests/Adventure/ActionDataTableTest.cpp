// The skill and spell tables: loading, lookups, damaged tables, the loose
// file and the text import, and making actions by name from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestKit.h"
#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionDataTable.h"
#include "Adventure/ZA_HumanData.h"
#include "core/FastFile.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/AdventureTableWriter.h"
#include "support/ScopedArchive.h"
#include "support/TempDir.h"

namespace {

// Serialises a skill row body into a 4096-byte buffer. If storing fails, value_or(0) yields an
// empty body.
std::vector<uint8_t> ActionTableSkillBody(const std::string& name, const std::string& key, int32_t percent = 100) {
  ZA_SkillData d(nullptr, key);
  d.name = name;
  d.damagePercent = percent;
  uint8_t buffer[4096];
  const size_t n = d.StoreBody(buffer, sizeof buffer).value_or(0);
  return std::vector<uint8_t>(buffer, buffer + n);
}

// The row names in table order, so tests can check both which rows loaded and their order.
std::vector<std::string> ActionTableNames(const ZA_SkillDataTable& table) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < table.Count(); ++i) names.push_back(table.GetAt(i)->name);
  return names;
}

using ActionNames = std::vector<std::string>;

}  // namespace

TEST(ZA_SkillDataTable, LoadsKnownKeysAndLooksUpTheFirst) {
  // The rules context here knows only Kick and PlainAttackSkill, which decides which rows load.
  ActionTestRules rules{"Kick", "PlainAttackSkill"};
  ZA_SkillDataTable table;
  // A table registers itself as the instance for as long as it lives.
  ASSERT_EQ(ZA_SkillDataTable::GetInstance(), &table);
  const std::vector<uint8_t> bytes = AdventureTableWriter()
                                         .Add("Kick", ActionTableSkillBody("kick", "Kick", 120))
                                         .Add("Unknown", ActionTableSkillBody("lost", "Unknown"))
                                         .Add("PlainAttackSkill", ActionTableSkillBody("kick", "PlainAttackSkill"))
                                         .Add("Kick", ActionTableSkillBody("sweep", "Kick"))
                                         .Bytes();
  const ZA_TableLoadResult r = table.LoadFromBytes(bytes);
  EXPECT_TRUE(r.complete);
  // Four rows are read. The row with the unknown key is skipped and counted, and loading goes on
  // to the rows after it.
  EXPECT_EQ(r.added, 3);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(ActionTableNames(table), (ActionNames{"kick", "kick", "sweep"}));
  // Two rows are named kick. The lookup returns the earlier one and matches names
  // case-sensitively.
  EXPECT_EQ(table.FindByName("kick"), table.GetAt(0)) << "the first of two";
  EXPECT_EQ(table.FindByName(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(table.FindByName("Kick"), nullptr) << "case matters";
  EXPECT_EQ(table.GetAt(-1), nullptr);
  EXPECT_EQ(table.GetAt(table.Count()), nullptr);
  // Rows of one key share the registry's procedure.
  EXPECT_NE(table.GetAt(0)->proc, nullptr);
  // Rows 0 and 2 both have the key Kick and point at one shared procedure object.
  EXPECT_EQ(table.GetAt(0)->proc, table.GetAt(2)->proc);
  EXPECT_EQ(table.GetAt(0)->proc->TypeCode(), 77);

  // Counts of 0 and below read nothing.
  for (int32_t count : {0, -1}) {
    ZA_TableLoadResult none = table.LoadFromBytes(AdventureTableWriter().Count(count).Bytes());
    EXPECT_EQ(none.added, 0);
  }
  // Loads that read no rows left the three earlier rows in place.
  EXPECT_EQ(table.Count(), 3);
  table.Clear();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(ZA_SkillDataTable::GetInstance(), &table);
}

TEST(ZA_SkillDataTable, WithoutARulesContextEveryKeyIsUnknown) {
  ZA_SkillDataTable table;
  // No ActionTestRules exists in this test, so no key has a procedure.
  EXPECT_EQ(ZA_SkillDataTable::CreateRow("PlainAttackSkill"), nullptr);
  const ZA_TableLoadResult r =
      table.LoadFromBytes(AdventureTableWriter().Add("PlainAttackSkill", ActionTableSkillBody("a", "k")).Bytes());
  // The load still counts as complete; the row is only skipped.
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(table.Count(), 0);
  // A registry of its own knows the key; the table asks only the context's.
  ZA_ActionProcRegistry registry;
  EXPECT_NE(registry.Get("PlainAttackSkill"), nullptr);
  EXPECT_EQ(registry.Count(), 1);
}

TEST(ZA_SkillDataTable, DamagedTablesKeepTheRowsBefore) {
  // The rules also know a 256-character key, so the second case tests the body and not the key.
  ActionTestRules rules{"Kick", std::string(256, 'K').c_str()};
  const std::vector<uint8_t> good = ActionTableSkillBody("good", "Kick");
  std::vector<uint8_t> cutBody = good;
  cutBody.pop_back();
  using Row = AdventureTableWriter::Row;
  struct Case {
    const char* what;
    Row bad;
    int32_t added;  // of "good", bad, "good"
    bool complete;
  };
  // Each case loads good, bad, good. An added count of 1 means loading stopped at the bad row. A
  // count of 2 with complete set means only the bad row was dropped.
  const Case cases[] = {
      {"key length 0", Row{"", good, 0, {}}, 1, false},
      {"a 256-byte key is skipped by its body", Row{std::string(256, 'K'), good, {}, {}}, 2, true},
      {"key length 261", Row{std::string(260, 'K'), good, {}, {}}, 1, false},
      {"key past the end", Row{"Kick", good, 100000, {}}, 1, false},
      {"body -1", Row{"Kick", good, {}, -1}, 1, false},
      {"body 4,097", Row{"Kick", good, {}, 4097}, 1, false},
      {"body shorter than a row is refused", Row{"Kick", cutBody, {}, {}}, 2, true},
  };
  for (const Case& c : cases) {
    ZA_SkillDataTable table;
    const ZA_TableLoadResult r =
        table.LoadFromBytes(AdventureTableWriter().Add("Kick", good).Add(c.bad).Add("Kick", good).Bytes());
    EXPECT_EQ(r.added, c.added) << c.what;
    EXPECT_EQ(r.complete, c.complete) << c.what;
  }
  // A body that runs past the end of the table.
  std::vector<uint8_t> pastEnd = AdventureTableWriter().Add("Kick", good).Add(Row{"Kick", good, {}, 200}).Bytes();
  ZA_SkillDataTable table;
  EXPECT_EQ(table.LoadFromBytes(pastEnd).added, 1);

  // Cut at every byte: exactly the whole rows before the cut load.
  const std::vector<uint8_t> whole = AdventureTableWriter().Add("Kick", good).Add("Kick", good).Bytes();
  // The 5 bytes are "Kick" and its zero byte. The total is the offset at which the first row's
  // body ends.
  const size_t firstRowEnd = 4 + 4 + 5 + 4 + good.size();
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    ZA_SkillDataTable t;
    const ZA_TableLoadResult r = t.LoadFromBytes(std::span<const uint8_t>(whole.data(), cut));
    // A cut anywhere before that offset loads nothing, and a cut after it loads exactly the first
    // row. No cut counts as complete.
    EXPECT_EQ(r.added, cut >= firstRowEnd ? 1 : 0) << cut;
    EXPECT_FALSE(r.complete) << cut;
  }
}

TEST(ZA_SpellDataTable, TextImportLooseFileAndArchiveFormAgree) {
  ActionTestRules rules{"StunSpell", "HealSpell"};
  const std::string common = "\t0\t0\t0\t0\t0/0\t0\t0\t0\t0\t0\t1\t2\t3\t4\t5\t7/8/0\t";
  // Covers a comment line, a blank line, CRLF and LF line ends, quoted fields and an unknown key.
  // Four data rows are present, and three are imported because NoSuchSpell has no procedure.
  const std::string text = "; a comment\r\n\r\nStunSpell\t3\tstun^alt" + common +
                           "1/3\tCreature\t0\t5\t30\t1\t10/x\tpick\r\n"
                           "NoSuchSpell\t4\tlost" +
                           common +
                           "0\tNo\r\n"
                           "HealSpell\t5\t\"heal all\"" +
                           common +
                           "4\tUser\t20\t2\t0\t0\t120\t\"choose one\"\n"
                           "StunSpell\t6\tstun" +
                           common + "0\tMonster\t0\t5\t0\t0\t0\tx\n";
  ZA_SpellDataTable table;
  ASSERT_EQ(table.ImportText(text), 3);
  // An empty text imports nothing.
  EXPECT_EQ(table.ImportText(std::string_view()), 0);
  ASSERT_EQ(table.Count(), 3);
  EXPECT_EQ(table.GetAt(0)->name, "stun");
  EXPECT_EQ(table.GetAt(0)->areaSize, 9);
  EXPECT_EQ(table.GetAt(1)->name, "heal all");
  EXPECT_EQ(table.GetAt(1)->prompt, "choose one");
  EXPECT_EQ(table.GetAt(1)->targetKinds, 4u);

  std::string name = "unchanged";
  // FindNameByProcKey writes the name of the first row with that key into its out argument.
  EXPECT_TRUE(table.FindNameByProcKey("HealSpell", name));
  EXPECT_EQ(name, "heal all");
  EXPECT_TRUE(table.FindNameByProcKey("StunSpell", name));
  EXPECT_EQ(name, "stun") << "the first row of the key";
  // Keys match case-sensitively.
  EXPECT_FALSE(table.FindNameByProcKey("stunspell", name));

  TempDir dir;
  ASSERT_TRUE(table.SaveToFile(dir.File("bi_spell.daz")));
  // Saving into a directory that does not exist fails.
  EXPECT_FALSE(table.SaveToFile(dir.File("missing/bi_spell.daz")));
  ZA_SpellDataTable loose;
  const ZA_TableLoadResult r = loose.LoadFromFile(dir.File("bi_spell.daz"));
  EXPECT_TRUE(r.complete);
  ASSERT_EQ(r.added, 3);
  // The file round trip gives byte-identical table data.
  EXPECT_EQ(loose.SaveToBytes(), table.SaveToBytes());
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(loose.GetAt(i)->targetKindText, "") << "not part of the body";
    EXPECT_EQ(loose.GetAt(i)->procKey, table.GetAt(i)->procKey);
    // Rows loaded from the file get the same procedure through their key as the imported rows.
    EXPECT_EQ(loose.GetAt(i)->proc, table.GetAt(i)->proc);
  }
  EXPECT_FALSE(loose.LoadFromFile(dir.File("none")).complete);
  EXPECT_EQ(loose.ImportTextFile(dir.File("none")), 0);
  // The key of a saved row counts its zero.
  const std::vector<uint8_t> bytes = table.SaveToBytes();
  EXPECT_EQ(bytes[4], 10);  // "StunSpell" and the zero
}

TEST(ZA_Action, MadeByNameFromTheTablesAndUsedThroughTheProcedure) {
  ActionTestRules rules{"Kick", "StunSpell", "AttackSpell"};
  const std::string common = "\t0\t0\t0\t0\t0/0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0/0/0\t0\tNo\t";
  ZA_SkillDataTable skills;
  ZA_SpellDataTable spells;
  // The Kick row is named kick.
  ASSERT_EQ(skills.ImportText("Kick\t1\tkick" + common + "0\t0\t0\n"), 1);
  // The first row, AttackSpell, is named stun, and a later StunSpell row shares that name. The
  // first StunSpell row is coma.
  ASSERT_EQ(spells.ImportText("AttackSpell\t1\tstun" + common +
                              "0\t2\t0\t1\t0\tp\n"
                              "StunSpell\t1\tcoma" +
                              common +
                              "0\t5\t0\t0\t0\tp\n"
                              "StunSpell\t1\tstun" +
                              common + "0\t5\t0\t0\t0\tp\n"),
            3);
  std::unique_ptr<ZA_Skill> kick(ZA_Skill::CreateByName("kick"));
  ASSERT_NE(kick, nullptr);
  EXPECT_EQ(kick->GetSlot(), -1);
  EXPECT_EQ(kick->GetOwner(), nullptr);
  EXPECT_EQ(kick->GetArgKind(), ZA_ActionArg::kNone);
  EXPECT_EQ(ZA_Skill::CreateByName("none"), nullptr);
  // Skill names are looked up only in the skill table, so a spell lookup for kick fails.
  EXPECT_EQ(ZA_Spell::CreateByName("kick"), nullptr);
  // The key's first row is "coma"; the spell by procedure key is made by
  // that row's name.
  std::unique_ptr<ZA_Spell> coma(ZA_Spell::CreateByProcName("StunSpell"));
  ASSERT_NE(coma, nullptr);
  EXPECT_STREQ(coma->GetName(), "coma");
  // A row whose name an earlier row shares: the earlier row's spell.
  std::unique_ptr<ZA_Spell> stun(ZA_Spell::CreateByName("stun"));
  ASSERT_NE(stun, nullptr);
  // The name match finds row 0, the AttackSpell row, and not the later StunSpell row of the same
  // name.
  EXPECT_EQ(stun->GetSpellData(), spells.GetAt(0));
  EXPECT_EQ(stun->GetArgKind(), ZA_ActionArg::kTarget);
  EXPECT_EQ(ZA_Spell::CreateByProcName("CurseSpell"), nullptr);

  ZA_NoActionArg none;
  kick->Use(none);
  auto arg = stun->CreateArg();
  stun->Use(*arg);
  // Each Use reaches its row's procedure. The kit records the key, the user's slot and the
  // action's name.
  EXPECT_EQ(rules.uses, (ActionNames{"Kick(0,kick,5)", "AttackSpell(0,stun,2)"}));

  // A row without a procedure makes Use do nothing.
  ZA_SkillData bare;
  ZA_Skill idle(&bare);
  idle.Use(none);
  // The count is still two, so the bare action recorded nothing.
  EXPECT_EQ(rules.uses.size(), 2u);
}

TEST(ZA_Action, WithoutTablesNoActionIsMade) {
  // No table instances exist here, so the name lookups find nothing.
  EXPECT_EQ(ZA_Skill::CreateByName("kick"), nullptr);
  EXPECT_EQ(ZA_Spell::CreateByName("stun"), nullptr);
  EXPECT_EQ(ZA_Spell::CreateByProcName("StunSpell"), nullptr);
}

TEST(ZA_SpellDataTable, TheSampleTablesLoadFromTheArchiveWhole) {
  ActionTestRules rules{"PlainAttackSkill", "KickSkill",       "SenseMonsterSkill", "StunSpell",
                        "AttackSpell",      "HealSpell",       "CurseSpell",        "SleepSpell",
                        "PoisonSpell",      "CurePoisonSpell", "RemoveSleepSpell",  "RecoverSpell"};
  // Places the two sample tables into the adv archive for the scope of this test.
  qvtest::ScopedArchive adv(GetAdvArchive(), {{"bi_skill.daz", adventure_sample::SkillTableBytes()},
                                              {"bi_spell.daz", adventure_sample::SpellTableBytes()}});
  ZA_SkillDataTable skills;
  ZA_SpellDataTable spells;
  const ZA_TableLoadResult s = skills.LoadFromArchive(ZA_SkillDataTable::kArchiveEntry);
  const ZA_TableLoadResult p = spells.LoadFromArchive(ZA_SpellDataTable::kArchiveEntry);
  EXPECT_TRUE(s.complete && p.complete);
  EXPECT_EQ(s.added, adventure_sample::kSkillTableRows);
  EXPECT_EQ(p.added, adventure_sample::kSpellTableRows);
  EXPECT_EQ(s.skipped + s.refused + p.skipped + p.refused, 0);
  // Saving reproduces the sample bytes exactly, so no field is lost or changed in a load and save.
  EXPECT_EQ(skills.SaveToBytes(), adventure_sample::SkillTableBytes());
  EXPECT_EQ(spells.SaveToBytes(), adventure_sample::SpellTableBytes());
  EXPECT_FALSE(skills.LoadFromArchive("bi_none.daz").complete);

  // The text import through the tables gives the same rows.
  ZA_SkillDataTable skillText;
  ZA_SpellDataTable spellText;
  EXPECT_EQ(skillText.ImportText(adventure_sample::SkillTableText()), adventure_sample::kSkillTableRows);
  EXPECT_EQ(spellText.ImportText(adventure_sample::SpellTableText()), adventure_sample::kSpellTableRows);
  EXPECT_EQ(skillText.SaveToBytes(), adventure_sample::SkillTableBytes());
  EXPECT_EQ(spellText.SaveToBytes(), adventure_sample::SpellTableBytes());

  // What the player knows is in the tables; the stun spell is free.
  ZA_HumanDataList list;
  // Every skill and spell the first player entry knows must be found by name in the loaded tables.
  ASSERT_EQ(list.Parse(adventure_sample::HumanText()), adventure_sample::kHumanCount);
  ASSERT_EQ(list.At(0)->skills.size(), 4u);
  ASSERT_EQ(list.At(0)->spells.size(), 2u);
  for (const ZA_HumanDataEntry& e : list.At(0)->skills) EXPECT_NE(skills.FindByName(e.name), nullptr) << e.name;
  for (const ZA_HumanDataEntry& e : list.At(0)->spells) EXPECT_NE(spells.FindByName(e.name), nullptr) << e.name;
  std::unique_ptr<ZA_Spell> stun(ZA_Spell::CreateByProcName("StunSpell"));
  ASSERT_NE(stun, nullptr);
  EXPECT_EQ(stun->GetSpellData()->manaCost, 0);
  // The stun spell costs no mana, and its duration is a whole multiple of 10.
  EXPECT_EQ(stun->GetSpellData()->duration % 10, 0);

  // Every motion is over well within a second: the client holds each pose
  // (three at most in the sample figures) for ten times the motion time in
  // milliseconds, and the player takes no step or turn meanwhile.
  constexpr int32_t kPoses = 3;
  // 3 poses × 10 × motionTime ≤ 600 allows a motionTime of at most 20 in every row.
  constexpr int32_t kLongestMotionMs = 600;
  for (int32_t i = 0; i < skills.Count(); ++i)
    EXPECT_LE(kPoses * 10 * skills.GetAt(i)->motionTime, kLongestMotionMs) << skills.GetAt(i)->name;
  for (int32_t i = 0; i < spells.Count(); ++i)
    EXPECT_LE(kPoses * 10 * spells.GetAt(i)->motionTime, kLongestMotionMs) << spells.GetAt(i)->name;
}

TEST(ZA_SkillDataTable, TheSampleTablesWithoutProceduresSkipEveryRow) {
  ZA_SkillDataTable skills;
  // No rules context exists here, so every sample row is skipped, yet the load still counts as
  // complete.
  const ZA_TableLoadResult r = skills.LoadFromBytes(adventure_sample::SkillTableBytes());
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.skipped, adventure_sample::kSkillTableRows);
  EXPECT_EQ(skills.Count(), 0);
}

TEST(ZA_ActionProcRegistry, OneProcedurePerKeyByExactBytes) {
  std::vector<std::string> uses;
  ZA_ActionProcRegistry registry;
  ZA_ActionProc* stun = registry.Register("StunSpell", std::make_unique<ActionTestProc>("StunSpell", &uses));
  ASSERT_NE(stun, nullptr);
  // A second registration of the same key returns null, and the first procedure stays registered.
  EXPECT_EQ(registry.Register("StunSpell", std::make_unique<ActionTestProc>("again", &uses)), nullptr);
  EXPECT_EQ(registry.Get("StunSpell"), stun);
  EXPECT_EQ(registry.Find("StunSpell"), stun);
  EXPECT_EQ(registry.Get("stunspell"), nullptr);
  // A key with a trailing zero byte is 10 bytes long. It differs from the 9-byte key, so it is not
  // found.
  EXPECT_EQ(registry.Get(std::string_view("StunSpell\0", 10)), nullptr);
  EXPECT_EQ(registry.Find("QuadAttackSkill"), nullptr);
  // The rejected duplicate does not add to the count.
  EXPECT_EQ(registry.Count(), 1);
}
