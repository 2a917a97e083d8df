// Monsters and the monster manager: construction from a definition, attack
// power, the draw record, armour, death alone and the stun of a grouped
// monster, the manager's ids and lookups, and teardown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_MonsterDataTable.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_Nature.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_Spelled_Standard.h"
#include "packet/pck_writer.h"
#include "support/formats/AdventureSampleData.h"
#include "support/FakeActions.h"
#include "support/FakeServerServices.h"
#include "support/FakeSpelled.h"
#include "support/PacketCapture.h"
#include "support/ScriptedRandom.h"
#include "support/TestLiving.h"
#include "support/WorldTime.h"

namespace {

using Strings = std::vector<std::string>;

// Name of the skill each monster gets as its basic attack; the fixture declares it.
const char kMonsterBasicAttack[] = "기본공격";
// Key under which MonsterActionBook makes the stun spell, and the name seen in the use log.
const char kMonsterStun[] = "StunSpell";

// A stun whose release the test can see.
class CountedStunSpell : public FakeSpell {
 public:
  // Counts itself in *alive while it exists, so a test can see that every stun spell made was
  // destroyed.
  CountedStunSpell(const ZA_SpellData* data, FakeActionLog* log, int* alive) : FakeSpell(data, log), alive_(alive) {
    ++*alive_;
  }
  ~CountedStunSpell() override { --*alive_; }

 private:
  int* alive_;
};

// Makes a spell only for kMonsterStun and only once stunDeclared is set; any other key, or the
// stun before that, gives nullptr.
class MonsterActionBook : public FakeActionBook {
 public:
  ZA_Spell* CreateSpellByProcName(std::string_view key) override {
    if (!stunDeclared || key != kMonsterStun) return nullptr;
    // The 2 given to DeclareSpell shows up as the second field of the logged use,
    // "Use(StunSpell,2,id)".
    return new CountedStunSpell(&DeclareSpell(kMonsterStun, 2), &log, &stunsAlive);
  }
  bool stunDeclared = false;
  int stunsAlive = 0;
};

// Members are destroyed in reverse order, so the manager and its monsters go before the map, the
// table, the groups and the time source.
struct Monsters : testing::Test {
  // Without this declaration monsters get no basic-attack skill, as
  // WithoutTheBasicAttackDefinitionNoSkill shows.
  Monsters() { actions.DeclareSkill(kMonsterBasicAttack); }

  // A definition appended to the table.
  ZA_MonsterData& Define(const std::string& name, uint32_t hp = 100) {
    auto d = std::make_unique<ZA_MonsterData>();
    d->name = name;
    d->displayName = name + "!";
    d->spriteNumber = 12;
    d->maxHP = hp;
    d->maxMP = 30;
    d->armour = 50;
    d->minDamage = d->maxDamage = 5;
    d->RecalcDamageSteps();
    // Taken before the move hands ownership to the table; the record keeps its address.
    ZA_MonsterData& ref = *d;
    table.Append(std::move(d));
    return ref;
  }
  // Ids of the died events posted to the script service, in posting order.
  std::vector<uint32_t> Deaths() const {
    std::vector<uint32_t> ids;
    for (const ZA_SCRIPT_EVENT& e : server.script.posted)
      if (e.kind == ZA_SCRIPT_EVENT::kDied) ids.push_back(e.diedId);
    return ids;
  }
  // The stun procedure puts its target into coma, as the real one does.
  void StunTakes() {
    actions.stunDeclared = true;
    actions.log.onUse = [this](ZA_Action& action, ZA_ActionArg& arg) {
      EXPECT_EQ(action.GetOwner(), man.FindById(arg.GetTargetId()));
      // The stun's code: what the exhausted-HP rule looks for afterwards.
      auto* coma = new FakeSpelled(80, ZA_StunSpelled::kCode);
      coma->flags = ZA_LivingObject::kComa;
      man.FindById(arg.GetTargetId())->AddSpelled(coma);
    };
  }

  WorldTime time;
  FakeServerServices server;
  PacketCapture packets;
  MonsterActionBook actions;
  ZA_ObjectGroup groups;
  ZA_MonsterDataTable table;
  ZA_Map map{1, 20, 20, {}};
  ZA_MonsterObjectMan man;
};

}  // namespace

// Each case sets raw definition values and checks what the monster reads back after values are
// narrowed, clamped or drawn while it is made.
TEST_F(Monsters, ConstructionFromTheDefinition) {
  struct Case {
    const char* what;
    uint16_t sprite;
    int32_t levelA, levelB, armour, spare;
    int8_t attack, defence;
    std::vector<int32_t> draws;
    uint32_t sprite2;
    uint8_t level;
    int8_t armourClass, spareValue;
    uint8_t attack2, defence2;
  };
  // Sprite is 0x4000 added and kept to 16 bits: 12 gives 0x400C, 0xD000 + 0x4000 = 0x11000 gives
  // 0x1000. Level is (levelA + levelB)/2 toward zero as a byte: (3 + 6)/2 = 4, (−3 + 0)/2 = −1
  // gives 0xFF. Armour 120 becomes 100, and spare 0x181 reads back as the signed byte −127.
  const Case cases[] = {
      {"plain", 12, 3, 6, 50, 2, 0, 6, {}, 0x400C, 4, 50, 2, 0, 6},
      {"sprite wraps, negative level", 0xD000, -3, 0, 0x1FF, 0x181, 3, 4, {}, 0x1000, 0xFF, -1, -127, 3, 4},
      {"armour beyond the range", 1, 0, 0, 120, 0, 5, 5, {}, 0x4001, 0, 100, 0, 5, 5},
      {"natures 7 and 9 drawn", 1, 0, 0, 0, 0, 7, 9, {5, 2}, 0x4001, 0, 0, 0, 2, 3},
      {"large draws stay in 1..4", 1, 0, 0, 0, 0, 9, 7, {0x7FFF, 4}, 0x4001, 0, 0, 0, 4, 1},
      {"negative natures stay", 1, 0, 0, 0, 0, -1, -7, {}, 0x4001, 0, 0, 0, 255, 249},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case defines its own monster named after the case, with 250 HP.
    ZA_MonsterData& d = Define(c.what, 250);
    d.spriteNumber = c.sprite;
    d.levelA = c.levelA;
    d.levelB = c.levelB;
    d.armour = c.armour;
    d.spareValue = c.spare;
    d.attackNature = c.attack;
    d.defenceNature = c.defence;
    d.ratingD = -5;
    d.ratingC = 7;
    ScriptedRandom random;
    // Natures 7 and 9 are replaced by draw % 4 + 1, attack first: draws 5, 2 give 2, 3 and 0x7FFF,
    // 4 give 4, 1; other natures draw nothing, and negative ones read back as their byte, −1 as
    // 255 and −7 as 249.
    for (int32_t v : c.draws) random.Push(v);
    ZA_MonsterObject* m = man.CreateMonster(&d);
    ASSERT_NE(m, nullptr);
    // Every pushed draw is used.
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(m->GetSpriteNumber(), c.sprite2);
    EXPECT_EQ(m->GetLevel(), c.level);
    EXPECT_EQ(m->GetArmorClass(), c.armourClass);
    EXPECT_EQ(m->GetSpareValue(), c.spareValue);
    EXPECT_EQ(m->GetAttackNature(), c.attack2);
    EXPECT_EQ(m->GetDefenceNature(), c.defence2);
    EXPECT_EQ(m->GetHP(), 250);
    EXPECT_EQ(m->GetMaxHP(), 250);
    EXPECT_EQ(m->GetMP(), 30);
    EXPECT_EQ(m->GetMaxMP(), 30);
    EXPECT_EQ(m->GetTargetClass(), ZA_MonsterObject::kMonsterTargetClass);
    EXPECT_STREQ(m->GetName(), c.what);
    EXPECT_EQ(std::string(m->GetDisplayName()), std::string(c.what) + "!");
    EXPECT_TRUE(m->IsMonster());
    // RatingA and RatingB are 100 and 0 whatever the definition; C and D come from it.
    EXPECT_EQ(m->GetRatingA(), 100);
    EXPECT_EQ(m->GetRatingB(), 0);
    EXPECT_EQ(m->GetRatingC(), 7);
    EXPECT_EQ(m->GetRatingD(), -5);
    // Intelligence and wisdom scaling leave 37 unchanged.
    EXPECT_EQ(m->ScaleByIntelligence(37), 37);
    EXPECT_EQ(m->ScaleByWisdom(37), 37);
    EXPECT_EQ(m->GetInventory(), nullptr);
    EXPECT_EQ(m->GetSpellList(), nullptr);
    // No inventory or spell list, but one skill slot holding the basic attack.
    ASSERT_NE(m->GetSkillList(), nullptr);
    EXPECT_EQ(m->GetSkillList()->GetCapacity(), 1);
    ASSERT_NE(m->GetBasicAttackSkill(), nullptr);
    EXPECT_EQ(m->GetSkill(0), m->GetBasicAttackSkill());
    // Making a monster gives it an entry in the group registry.
    EXPECT_NE(groups.Find(m->GetId()), nullptr);
  }
}

TEST_F(Monsters, WithoutTheBasicAttackDefinitionNoSkill) {
  FakeActionBook empty;  // published over the fixture's, knows nothing
  // With the later book published the slot still exists but stays empty.
  ZA_MonsterObject* m = man.CreateMonster(&Define("wolf"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetSkillList()->GetCapacity(), 1);
  EXPECT_EQ(m->GetSkill(0), nullptr);
  EXPECT_EQ(m->GetBasicAttackSkill(), nullptr);
}

// Draw n picks step n, so 0..8 walk the steps in order. The extreme case spans 2^32 − 1, more than
// int32 holds; step 1 is −2147483648 + 536870911 = −1610612737.
TEST_F(Monsters, AttackPowerIsADrawnDamageStep) {
  struct Case {
    int32_t min, max;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {10, 18, {10, 11, 12, 13, 14, 15, 16, 17, 18}},
      {20, 10, {20, 19, 18, 17, 15, 14, 13, 12, 10}},
      {-2147483647 - 1,
       2147483647,
       {-2147483647 - 1, -1610612737, -1073741825, -536870913, -1, 536870911, 1073741823, 1610612735, 2147483647}},
  };
  for (const Case& c : cases) {
    ZA_MonsterData& d = Define("wolf");
    d.minDamage = c.min;
    d.maxDamage = c.max;
    d.RecalcDamageSteps();
    ZA_MonsterObject* m = man.CreateMonster(&d);
    ScriptedRandom random{0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int32_t> powers;
    for (int i = 0; i < 9; ++i) powers.push_back(m->GetAttackPower());
    EXPECT_EQ(powers, c.expected);
    random.Push(9 * 1000 + 4);
    // 9004 = 9·1000 + 4 leaves 4 modulo 9, picking the same step as draw 4.
    EXPECT_EQ(m->GetAttackPower(), c.expected[4]) << "the draw is taken modulo 9";
  }
}

// A visible monster on the map sends one 17-byte draw record; under a hidden effect it sends
// nothing and writes an empty record.
TEST_F(Monsters, HiddenSendsNoDrawVisibleSendsSeventeenBytes) {
  ZA_MonsterObject* m = man.CreateMonster(&Define("wolf"));
  ASSERT_NE(m, nullptr);
  // The first id a fresh manager gives is 0x20000001.
  ASSERT_EQ(m->GetId(), 0x20000001u);
  map.AddObject(m, 3, 4);
  packets.Clear();
  m->SendDraw();
  EXPECT_EQ(packets.Hexes(), (Strings{"07 00 01 00 03 00 04 20 00 00 01 40 0c 00 01 00 00"}));
  auto* hiding = new FakeSpelled(9);
  hiding->flags = ZA_LivingObject::kHidden;
  m->AddSpelled(hiding);
  packets.Clear();
  m->SendDraw();
  // The buffer is the largest a record may be, so the zero length means nothing was written, not
  // that it did not fit.
  uint8_t record[ZA_Object::kMaxDrawRecordBytes];
  pck_writer out(record);
  m->WriteDrawRecord(out);
  EXPECT_EQ(out.Length(), 0u);
  EXPECT_TRUE(packets.packets.empty());
  map.RemoveObject(m);
}

// Armour plus the effect's adjustment is clamped to −100..100 before it becomes a signed byte: 300
// − 210 = 90, where narrowing 300 first would give 44 − 210 = −166 and then −100.
TEST_F(Monsters, ArmourIsClampedBeforeItIsNarrowed) {
  struct Case {
    int32_t armour, adjustment;
    int8_t expected;
  };
  const Case cases[] = {{100, 30, 100}, {-100, -30, -100}, {50, 30, 80}, {50, -20, 30}, {300, -210, 90}};
  for (const Case& c : cases) {
    ZA_MonsterData& d = Define("wolf");
    d.armour = c.armour;
    ZA_MonsterObject* m = man.CreateMonster(&d);
    auto* effect = new FakeSpelled(10);
    effect->armour = c.adjustment;
    m->AddSpelled(effect);
    EXPECT_EQ(m->GetArmorClass(), c.expected) << c.armour << " + " << c.adjustment;
  }
}

// Natures stored as −1 read back as 255; cast to int8 again they leave 100 unchanged against each
// nature 0..6, attacking or defending.
TEST_F(Monsters, NegativeNatureLeavesDamageUnmodified) {
  ZA_MonsterData& d = Define("wolf");
  d.attackNature = -1;
  d.defenceNature = -1;
  ZA_MonsterObject* m = man.CreateMonster(&d);
  for (int8_t other = 0; other < 7; ++other) {
    EXPECT_EQ(ZA_ApplyNatureModifier(static_cast<int8_t>(m->GetAttackNature()), other, 100), 100);
    EXPECT_EQ(ZA_ApplyNatureModifier(other, static_cast<int8_t>(m->GetDefenceNature()), 100), 100);
  }
}

// 500 damage against 100 HP kills the wolf, but the death completes only after 1000 ms: at 999 it
// is dead yet still registered, with no event.
TEST_F(Monsters, LoneMonsterDiesLeavesAndIsDeleted) {
  ZA_MonsterObject* m = man.CreateMonster(&Define("wolf"));
  ZA_MonsterObject* other = man.CreateMonster(&Define("squirrel"));
  const uint32_t id = m->GetId();
  map.AddObject(m, 5, 5);
  map.AddObject(other, 6, 5);
  packets.Clear();
  m->TakeDamage(nullptr, 500, 0, false);
  time.Pump(999);
  EXPECT_TRUE(m->IsDead());
  EXPECT_EQ(man.FindById(id), m);
  EXPECT_TRUE(Deaths().empty());
  // The last millisecond posts one died event, removes the monster from map, manager and groups
  // with a removal packet and one LeaveGroup call, and leaves no timer.
  time.Pump(1);
  EXPECT_EQ(Deaths(), (std::vector<uint32_t>{id}));
  EXPECT_EQ(map.GetObjectList()->FindById(id), nullptr);
  EXPECT_EQ(packets.RemovedIds(), (std::vector<uint32_t>{id}));
  EXPECT_EQ(man.FindById(id), nullptr);
  EXPECT_EQ(man.GetCount(), 1u);
  EXPECT_EQ(groups.Find(id), nullptr);
  EXPECT_EQ(groups.Count(), 1u);
  EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);
  EXPECT_EQ(server.calls, (Strings{"LeaveGroup(" + std::to_string(id) + ")"}));
  // More time posts no second death.
  time.Pump(5000);
  EXPECT_EQ(Deaths().size(), 1u);
  map.RemoveObject(other);
}

// In a group, lethal damage uses the stun instead: one use on the monster, the spell made for it
// destroyed, coma set, and 5000 ms later it is still registered, alive, at 0 HP and on the map.
TEST_F(Monsters, GroupedMonsterIsStunnedAndTheSpellReleased) {
  StunTakes();
  ZA_MonsterObject* a = man.CreateMonster(&Define("wolf"));
  ZA_MonsterObject* b = man.CreateMonster(&Define("wolf"));
  groups.Join(a->GetId(), b->GetId());
  map.AddObject(a, 5, 7);
  a->TakeDamage(nullptr, 500, 0, false);
  EXPECT_EQ(actions.log.uses, (Strings{"Use(StunSpell,2," + std::to_string(a->GetId()) + ")"}));
  EXPECT_EQ(actions.stunsAlive, 0) << "the spell made for the stun is released";
  EXPECT_TRUE(a->GetStateFlags() & ZA_LivingObject::kComa);
  time.Pump(5000);
  EXPECT_EQ(man.FindById(a->GetId()), a);
  EXPECT_FALSE(a->IsDead());
  EXPECT_EQ(a->GetHP(), 0);
  EXPECT_EQ(a->GetMap(), &map);
  EXPECT_TRUE(Deaths().empty());
  map.RemoveObject(a);
}

// When the stun spell cannot be made, or is used but leaves no coma because StunTakes is not
// called, the grouped monster dies after 1000 ms and leaves its group.
TEST_F(Monsters, GroupedMonsterWhoseStunCannotHappenDies) {
  struct Case {
    const char* what;
    bool declared;
  };
  for (const Case& c : {Case{"no stun spell", false}, Case{"stun that takes no hold", true}}) {
    SCOPED_TRACE(c.what);
    actions.stunDeclared = c.declared;
    // Log and events are cleared so each case sees only its own.
    actions.log.uses.clear();
    server.script.posted.clear();
    ZA_MonsterObject* a = man.CreateMonster(&Define("wolf"));
    ZA_MonsterObject* b = man.CreateMonster(&Define("wolf"));
    const uint32_t id = a->GetId();
    groups.Join(id, b->GetId());
    a->TakeDamage(nullptr, 500, 0, false);
    EXPECT_EQ(actions.log.uses.size(), c.declared ? 1u : 0u);
    EXPECT_EQ(actions.stunsAlive, 0);
    time.Pump(1000);
    EXPECT_EQ(Deaths(), (std::vector<uint32_t>{id}));
    EXPECT_EQ(man.FindById(id), nullptr);
    // b is left as the only member.
    EXPECT_EQ(groups.GetMembers(b->GetId(), nullptr, 10), 1) << "the dead member left the group";
  }
}

// Made by this name the monster gets the user target class, while made from the same definition it
// gets the monster class.
TEST_F(Monsters, RudinKingByNameOnly) {
  ZA_MonsterData& king = Define("루딘왕");
  ZA_MonsterObject* byName = man.CreateMonsterByName("루딘왕");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->GetTargetClass(), ZA_MonsterObject::kUserTargetClass);
  EXPECT_EQ(man.CreateMonster(&king)->GetTargetClass(), ZA_MonsterObject::kMonsterTargetClass);
  // An unknown name, a null name and a null definition each give nullptr and create nothing, so
  // only two monsters exist.
  EXPECT_EQ(man.CreateMonsterByName("없는괴물"), nullptr);
  EXPECT_EQ(man.CreateMonsterByName(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(man.CreateMonster(nullptr), nullptr);
  EXPECT_EQ(man.GetCount(), 2u);
}

// Ids come in creation order from 0x20000001, FindByName returns the earliest registered of a
// name, and the cursor walks in id order.
TEST_F(Monsters, LookupsAndIdsAcrossDeleteAll) {
  Define("wolf");
  Define("squirrel");
  ZA_MonsterObject* a = man.CreateMonsterByName("squirrel");
  ZA_MonsterObject* b = man.CreateMonsterByName("wolf");
  ZA_MonsterObject* c = man.CreateMonsterByName("wolf");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->GetId(), 0x20000001u);
  EXPECT_EQ(c->GetId(), 0x20000003u);
  EXPECT_EQ(man.FindByName("wolf"), b);
  EXPECT_EQ(man.FindByName("bear"), nullptr);
  EXPECT_EQ(man.FindById(0x20000002), b);
  EXPECT_TRUE(man.IsRegistered(c));
  EXPECT_FALSE(man.IsRegistered(nullptr));
  std::vector<uint32_t> walked;
  ZA_ObjectRegistry::Cursor cursor;
  ASSERT_TRUE(man.First(cursor));
  while (ZA_MonsterObject* m = man.Next(cursor)) walked.push_back(m->GetId());
  EXPECT_EQ(walked, (std::vector<uint32_t>{0x20000001, 0x20000002, 0x20000003}));

  // Once b is deleted the name finds c.
  man.DeleteMonster(b);
  EXPECT_EQ(man.FindByName("wolf"), c);
  // Unregister drops c from the count without deleting it; the later DeleteMonster only frees it.
  man.Unregister(c);
  EXPECT_EQ(man.GetCount(), 1u);
  man.DeleteMonster(c);  // no longer registered: only deleted
  man.DeleteMonster(nullptr);
  // DeleteAll empties the manager and the groups, yet ids keep counting: the next is 0x20000004.
  man.DeleteAll();
  EXPECT_EQ(man.GetCount(), 0u);
  EXPECT_FALSE(man.First(cursor));
  EXPECT_EQ(groups.Count(), 0u);
  EXPECT_EQ(man.CreateMonsterByName("wolf")->GetId(), 0x20000004u);
}

// A rect query over the whole map yields the monster and passes over the other living object;
// clearing the map takes the monster out of manager and groups.
TEST_F(Monsters, MapClearingAndQueriesSeeMonsters) {
  TestLiving person(0x10000001, "person");
  ZA_MonsterObject* m = man.CreateMonster(&Define("wolf"));
  map.AddObject(&person, 2, 2);
  map.AddObject(m, 3, 3);
  ZA_RectMapObjectIterator query(&map, Rect{0, 0, 20, 20});
  EXPECT_EQ(query.NextMonster(), m);
  EXPECT_EQ(query.NextMonster(), nullptr);
  map.RemoveObject(&person);
  map.Clear();
  EXPECT_EQ(man.GetCount(), 0u);
  EXPECT_EQ(groups.Count(), 0u);
}

// Destroying the manager with three grouped monsters and one lone one unpublishes it and empties
// the groups without any server call.
TEST(ZA_MonsterObjectMan, DestroyedWithMonstersLeftSomeGrouped) {
  FakeServerServices server;
  ZA_ObjectGroup groups;
  ZA_MonsterDataTable table;
  table.ImportText(adventure_sample::MonsterTableText());
  ScriptedRandom random{1, 2, 3, 4};
  {
    ZA_MonsterObjectMan man;
    EXPECT_EQ(ZA_MonsterObjectMan::GetInstance(), &man);
    ZA_MonsterObject* a = man.CreateMonster(table.GetAt(0));
    ZA_MonsterObject* b = man.CreateMonster(table.GetAt(1));
    ZA_MonsterObject* c = man.CreateMonster(table.GetAt(1));
    man.CreateMonster(table.GetAt(2));
    groups.Join(b->GetId(), a->GetId());
    groups.Join(c->GetId(), a->GetId());
    EXPECT_EQ(groups.GetMembers(a->GetId(), nullptr, 10), 3);
  }
  EXPECT_EQ(ZA_MonsterObjectMan::GetInstance(), nullptr);
  EXPECT_EQ(groups.Count(), 0u);
  // The end of the manager takes them out of their groups silently.
  EXPECT_TRUE(server.calls.empty());
}

// One monster of each sample row, made by name from the table loaded from the sample bytes.
TEST(ZA_MonsterObjectMan, OneMonsterOfEachSampleRow) {
  ZA_MonsterDataTable table;
  ZA_TableLoadResult r = table.LoadFromBytes(adventure_sample::MonsterTableBytes());
  ASSERT_TRUE(r.complete);
  ASSERT_EQ(r.added, adventure_sample::kMonsterTableRows);
  ZA_MonsterObjectMan man;
  // Every row's natures are its own: making them draws nothing.
  ScriptedRandom random;
  std::vector<ZA_MonsterObject*> made;
  for (int32_t i = 0; i < table.Count(); ++i) {
    made.push_back(man.CreateMonsterByName(table.GetAt(i)->name));
    ASSERT_NE(made.back(), nullptr);
  }
  // The first sample row's sprite 12 shows as 0x400C.
  EXPECT_EQ(made[0]->GetMaxHP(), 30);
  EXPECT_EQ(made[0]->GetSpriteNumber(), 0x400Cu);
  EXPECT_EQ(made[1]->GetAttackNature(), 1);
  EXPECT_EQ(made[1]->GetDefenceNature(), 1);
  EXPECT_EQ(made[1]->GetLevel(), 5);
  EXPECT_EQ(made[1]->GetArmorClass(), 60);
  // Made by name, the third row's monster gets the user target class.
  EXPECT_EQ(made[2]->GetTargetClass(), ZA_MonsterObject::kUserTargetClass);
  EXPECT_EQ(made[2]->GetMaxHP(), 2000);
  EXPECT_EQ(made[2]->GetAttackNature(), 3);
  EXPECT_EQ(made[2]->GetDefenceNature(), 5);
}
