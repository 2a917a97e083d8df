// The create spell on the case runner's 20 x 20 map: a typed name becomes a
// skill or spell of the human caster, an item at its feet or a monster in
// front of it, and nothing is left in the managers that was not placed.
#include <gtest/gtest.h>

#include <string>

#include "Adventure/ZA_CreateSpellProc.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_MonsterDataTable.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_SlotList.h"
#include "support/formats/AdventureSampleData.h"
#include "support/ProcCaseRunner.h"

namespace {

// The sample definitions the names find.
constexpr const char kCreateItemName[] = "목검";
constexpr const char kCreateMonsterName[] = "다람쥐";

struct CreateSpellRow {
  const char* pins;
  std::string text;
  ProcCaseObject caster;
  uint8_t argKind = ZA_ActionArg::kText;
  bool fullSkills = false;
  // What the use made: skills and spells the caster gained, items and
  // monsters registered, and where the one made stands.
  int skills = 0;
  int spells = 0;
  size_t items = 0;
  size_t monsters = 0;
  int x = -1;
  int y = -1;
};

ProcCaseObject CreateSpellPlayer(uint16_t x = 10, uint16_t y = 10, uint8_t direction = 1) {
  return {.name = "p",
          .kind = ProcCaseObject::Kind::kPlayer,
          .x = x,
          .y = y,
          .direction = direction,
          .mp = 20,
          .maxMP = 20};
}

template <class T>
int CreateSpellCount(const ZA_SlotList<T>* list) {
  int n = 0;
  for (int32_t i = 0; list && i < list->GetCapacity(); ++i) n += list->Get(i) ? 1 : 0;
  return n;
}

}  // namespace

TEST(ZA_CreateSpellProc, Cases) {
  ProcCaseObject offMap = CreateSpellPlayer();
  offMap.onMap = false;
  ProcCaseObject sleeper = CreateSpellPlayer();
  sleeper.effects = {{202, 1}};
  const ProcCaseObject monster = {.name = "m", .kind = ProcCaseObject::Kind::kMonster, .direction = 1};
  const CreateSpellRow rows[] = {
      {.pins = "a skill's name: the skill joins the caster's list", .text = "kick", .caster = CreateSpellPlayer(),
       .skills = 1},
      {.pins = "a skill list that refuses it: the skill is freed", .text = "kick", .caster = CreateSpellPlayer(),
       .fullSkills = true},
      {.pins = "a spell's name", .text = "bolt", .caster = CreateSpellPlayer(), .spells = 1},
      {.pins = "an item's name: on the caster's cell", .text = kCreateItemName, .caster = CreateSpellPlayer(),
       .items = 1, .x = 10, .y = 10},
      {.pins = "mend: an item for a caster on no map is not made", .text = kCreateItemName, .caster = offMap},
      {.pins = "a monster's name: on the cell in front", .text = kCreateMonsterName, .caster = CreateSpellPlayer(),
       .monsters = 1, .x = 11, .y = 10},
      {.pins = "mend: facing left from x 0 is outside the map, not x 65535", .text = kCreateMonsterName,
       .caster = CreateSpellPlayer(0, 10, 3)},
      {.pins = "mend: facing down from the last row is outside the map", .text = kCreateMonsterName,
       .caster = CreateSpellPlayer(10, 19, 2)},
      {.pins = "a monster for a caster on no map is not made", .text = kCreateMonsterName, .caster = offMap},
      {.pins = "a name nothing has", .text = "nothing", .caster = CreateSpellPlayer()},
      {.pins = "a monster caster makes nothing", .text = kCreateItemName, .caster = monster},
      {.pins = "an argument that is no text", .text = kCreateItemName, .caster = CreateSpellPlayer(),
       .argKind = ZA_ActionArg::kNone},
      {.pins = "a sleeping caster", .text = kCreateItemName, .caster = sleeper},
  };
  for (const CreateSpellRow& row : rows) {
    SCOPED_TRACE(row.pins);
    // Before the runner: the monsters it deletes point to their definitions.
    ZA_MonsterDataTable monsterTable;
    ASSERT_EQ(monsterTable.ImportText(adventure_sample::MonsterTableText()), adventure_sample::kMonsterTableRows);
    ProcCaseRunner runner({.pins = row.pins,
                           .action = {.key = "CreateSpell", .name = "create", .manaCost = 5, .argKind = row.argKind},
                           .others = {{.key = "KickSkill", .spell = false, .name = "kick"},
                                      {.key = "AttackSpell", .name = "bolt"}},
                           .objects = {row.caster},
                           .text = row.text});
    ASSERT_EQ(ZA_ItemDataTable::GetInstance()->LoadFromBytes(adventure_sample::ItemTableBytes()).added,
              adventure_sample::kItemTableRows);
    ZA_LivingObject* caster = runner.Object(0);
    if (row.fullSkills) {
      const auto* kick = static_cast<const ZA_SkillData*>(runner.Data(1));
      // Filled until the list refuses (full, or the skill already held).
      for (int16_t i = 0; i < caster->GetSkillList()->GetCapacity(); ++i) {
        auto* skill = new ZA_Skill(kick);
        if (!caster->AddSkill(skill)) {
          delete skill;
          break;
        }
      }
    }
    const int skillsBefore = CreateSpellCount(caster->GetSkillList());
    const int spellsBefore = CreateSpellCount(caster->GetSpellList());
    const ProcCaseResult r = runner.Run();
    EXPECT_EQ(CreateSpellCount(caster->GetSkillList()) - skillsBefore, row.skills);
    EXPECT_EQ(CreateSpellCount(caster->GetSpellList()) - spellsBefore, row.spells);
    EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), row.items);
    // The monster caster itself is one of the monsters.
    const size_t monsterCasters = row.caster.kind == ProcCaseObject::Kind::kMonster ? 1 : 0;
    EXPECT_EQ(ZA_MonsterObjectMan::GetInstance()->GetCount(), row.monsters + monsterCasters);
    if (row.items) {
      ZA_ObjectRegistry::Cursor cursor;
      ASSERT_TRUE(ZA_ItemObjectMan::GetInstance()->GetFirst(cursor));
      const ZA_ItemObject* item = ZA_ItemObjectMan::GetInstance()->GetNext(cursor);
      ASSERT_NE(item, nullptr);
      EXPECT_NE(item->GetMap(), nullptr);
      EXPECT_EQ(item->GetX(), row.x);
      EXPECT_EQ(item->GetY(), row.y);
    }
    if (row.monsters) {
      const ZA_MonsterObject* made = ZA_MonsterObjectMan::GetInstance()->FindByName(kCreateMonsterName);
      ASSERT_NE(made, nullptr);
      EXPECT_NE(made->GetMap(), nullptr);
      EXPECT_EQ(made->GetX(), row.x);
      EXPECT_EQ(made->GetY(), row.y);
    }
    // Free, silent and unseen: no motion, sound or picture (the lists and
    // the map send their own news).
    for (const std::string& packet : r.packets)
      for (const char* shown : {"1a", "19", "29"}) EXPECT_NE(packet.substr(0, 2), shown);
    EXPECT_EQ(caster->GetMP(), row.caster.mp);
    // Only the sleeper hears why it cannot act.
    EXPECT_EQ(r.messages.empty(), row.caster.effects.empty());
    EXPECT_TRUE(r.events.empty());
  }
}
