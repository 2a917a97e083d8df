// The sample adventure that make-sample-data builds: every row of its skill
// and spell tables finds its procedure, and the player's skills and spells
// are among them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Adventure/ZA_ActionDataTable.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_CureSpellProcs.h"
#include "Adventure/ZA_DamageSkillProcs.h"
#include "Adventure/ZA_HumanData.h"
#include "Adventure/ZA_SenseProcs.h"
#include "Adventure/ZA_SkillProcs.h"
#include "Adventure/ZA_SneakMoveProc.h"
#include "Adventure/ZA_SpellProcs.h"
#include "core/FastFile.h"
#include "support/formats/AdventureSampleData.h"
#include "support/TempDir.h"

#ifndef QV_SAMPLE_DATA_BUILDER
// Without a builder path from the build, the macro is an empty string, and the test skips instead
// of failing.
#define QV_SAMPLE_DATA_BUILDER ""
#endif

// Runs the builder into a fresh temporary directory, opens the adv.dat it writes as the adventure
// archive, then loads the skill and spell tables and the human list from that archive and checks
// them row by row and by name.
TEST(ZA_SampleAdventure, TheBuiltSkillsAndSpellsHaveTheirProcedures) {
  const std::string builder = QV_SAMPLE_DATA_BUILDER;
  if (builder.empty()) GTEST_SKIP() << "built without the sample data builder";
  TempDir dir;
  // Both paths are quoted so spaces in them survive the shell; the builder's standard output is
  // thrown away and only its exit status is checked.
  const std::string command = "\"" + builder + "\" \"" + dir.Path() + "\" >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // OpenHostPath reports success as 1; the table and human loads below read through this same
  // archive, which is closed at the end.
  ASSERT_EQ(GetAdvArchive()->OpenHostPath(dir.File("adv.dat")), 1) << GetAdvArchive()->LastError();

  ZA_AdventureRules rules;
  ZA_SkillDataTable skills;
  ZA_SpellDataTable spells;
  const ZA_TableLoadResult s = skills.LoadFromArchive(ZA_SkillDataTable::kArchiveEntry);
  const ZA_TableLoadResult p = spells.LoadFromArchive(ZA_SpellDataTable::kArchiveEntry);
  // Each load reports whether it read to the end and counts the rows it added, skipped and
  // refused.
  EXPECT_TRUE(s.complete && p.complete);
  // Every row finds its procedure: none is skipped.
  EXPECT_EQ(s.added, adventure_sample::kSkillTableRows);
  EXPECT_EQ(p.added, adventure_sample::kSpellTableRows);
  // A zero sum across both tables means no row of either was skipped or refused.
  EXPECT_EQ(s.skipped + s.refused + p.skipped + p.refused, 0);
  for (int32_t i = 0; i < skills.Count(); ++i) {
    ASSERT_NE(skills.GetAt(i), nullptr);
    // The row's procedure must be the very pointer the rules' lookup returns for its key, so
    // loading and lookup resolve keys the same way; the next line rules out both being null.
    EXPECT_EQ(skills.GetAt(i)->proc, ZA_AdventureRules::FindProcedure(skills.GetAt(i)->procKey));
    EXPECT_NE(skills.GetAt(i)->proc, nullptr) << skills.GetAt(i)->procKey;
  }
  for (int32_t i = 0; i < spells.Count(); ++i) {
    ASSERT_NE(spells.GetAt(i), nullptr);
    EXPECT_NE(spells.GetAt(i)->proc, nullptr) << spells.GetAt(i)->procKey;
  }
  // The skills that cast spells find the spell rows they cast.
  for (const char* key : {"SkillFreezeSpell", "SkillSleepSpell", "SkillPoisonSpell", "RemoveFreezeSelfSpell",
                          "PhysicalImmortalSpell"}) {
    // Each spell a skill casts must be creatable from its procedure key; the unique_ptr frees it
    // at the end of each pass.
    std::unique_ptr<ZA_Spell> spell(ZA_Spell::CreateByProcName(key));
    EXPECT_NE(spell, nullptr) << key;
  }

  const ZA_SkillData* basic = skills.FindByName("기본공격");
  ASSERT_NE(basic, nullptr);
  EXPECT_NE(dynamic_cast<ZA_PlainAttackSkillProc*>(basic->proc), nullptr);
  const ZA_SkillData* kick = skills.FindByName("발차기");
  const ZA_SkillData* blade = skills.FindByName("바람칼날");
  const ZA_SkillData* stab = skills.FindByName("등찌르기");
  ASSERT_TRUE(kick && blade && stab);
  EXPECT_NE(dynamic_cast<ZA_KickSkillProc*>(kick->proc), nullptr);
  EXPECT_NE(dynamic_cast<ZA_WindBladeSkillProc*>(blade->proc), nullptr);
  EXPECT_NE(dynamic_cast<ZA_BackStabSkillProc*>(stab->proc), nullptr);
  // The blade's area 8 against the stab's area 0, the single cell in front as in the plain attack.
  EXPECT_EQ(blade->area, 8);
  EXPECT_EQ(stab->area, 0);
  const ZA_SpellData* stun = spells.FindByName("기절");
  const ZA_SpellData* attack = spells.FindByName("공격마법");
  const ZA_SpellData* heal = spells.FindByName("쿠로");
  ASSERT_TRUE(stun && attack && heal);
  EXPECT_NE(dynamic_cast<ZA_StunSpellProc*>(stun->proc), nullptr);
  EXPECT_NE(dynamic_cast<ZA_AttackSpellProc*>(attack->proc), nullptr);
  EXPECT_NE(dynamic_cast<ZA_HealSpellProc*>(heal->proc), nullptr);
  EXPECT_EQ(heal->spellClass, ZA_SpellData::kHealClass);
  const ZA_SpellData* curePoison = spells.FindByName("디베노모");
  const ZA_SpellData* wake = spells.FindByName("디나르콜리");
  const ZA_SpellData* recover = spells.FindByName("회복");
  ASSERT_TRUE(curePoison && wake && recover);
  EXPECT_NE(dynamic_cast<ZA_CurePoisonSpellProc*>(curePoison->proc), nullptr);
  EXPECT_NE(dynamic_cast<ZA_RemoveSleepSpellProc*>(wake->proc), nullptr);
  EXPECT_NE(dynamic_cast<ZA_RecoverSpellProc*>(recover->proc), nullptr);
  // The sample holds no create spell: it would make any object by its name.
  for (const char* key : {"HealSelfSpell", "DistantAttackSpell", "ArmageddonSpell", "RemoveCurseSpell",
                          "CureBlindSpell", "RemoveFreezeSelfSpell", "CreateSpell"}) {
    SCOPED_TRACE(key);
    const ZA_SpellData* row = nullptr;
    // The table is searched by procedure key rather than by name, stopping at the first row whose
    // key matches.
    for (int32_t i = 0; i < spells.Count() && !row; ++i)
      if (spells.GetAt(i) && spells.GetAt(i)->procKey == key) row = spells.GetAt(i);
    // The create key must find no row at all; every other key must find one whose procedure is the
    // rules' own.
    if (std::string_view(key) == "CreateSpell") {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->proc, ZA_AdventureRules::FindProcedure(key));
    EXPECT_NE(row->proc, nullptr);
  }
  EXPECT_EQ(attack->spellClass, ZA_SpellData::kOtherClass);
  // The stun is free and lasts whole periods; the attack spell's damage
  // follows its cost, so it costs something.
  EXPECT_EQ(stun->manaCost, 0);
  EXPECT_EQ(stun->duration % 10, 0);
  EXPECT_GT(attack->manaCost, 0);

  // The player's two spells are the attack spell and the heal.
  ZA_HumanDataList humans;
  // The load returns how many humans it read; the first entry is the sample player.
  ASSERT_EQ(humans.LoadFromArchive("human1.txt"), adventure_sample::kHumanCount);
  ASSERT_EQ(humans.At(0)->spells.size(), 2u);
  EXPECT_EQ(humans.At(0)->spells[0].name, "공격마법");
  EXPECT_EQ(humans.At(0)->spells[1].name, "쿠로");
  // Its skills are the plain attack, the wind blade, the sense and the
  // sneak.
  ASSERT_EQ(humans.At(0)->skills.size(), 4u);
  EXPECT_EQ(humans.At(0)->skills[1].name, "바람칼날");
  EXPECT_EQ(humans.At(0)->skills[2].name, "몬스터감지");
  EXPECT_EQ(humans.At(0)->skills[3].name, "잠행");
  // Each of the player's skill names must resolve in the skill table loaded above.
  for (const ZA_HumanDataEntry& e : humans.At(0)->skills) EXPECT_NE(skills.FindByName(e.name), nullptr) << e.name;
  EXPECT_NE(dynamic_cast<ZA_SenseMonsterSkillProc*>(skills.FindByName("몬스터감지")->proc), nullptr);
  EXPECT_NE(dynamic_cast<ZA_SneakMoveSkillProc*>(skills.FindByName("잠행")->proc), nullptr);
  // Closes the shared archive GetAdvArchive returns, opened near the start of the test.
  GetAdvArchive()->Close();
}
