// The data-driven monster turn on a 10 x 10 map with scripted draws: the
// action picks, self-cure, danger item and flag, group rescue and heal,
// target choice, attack, chase and the idle walk, bounded sight queries,
// and the death drops.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_ActPatternData.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_CureSpellTable.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_NewActPattern.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "support/FakeActions.h"
#include "support/FakeServerServices.h"
#include "support/PacketCapture.h"
#include "support/ScriptedRandom.h"
#include "support/TestLiving.h"
#include "support/WorldTime.h"

namespace {

using TurnUses = std::vector<std::string>;

// A timed effect in a fixed slot that carries a value and sets flags.
class PatternTurnEffect : public ZA_Spelled {
 public:
  // The effect's id is 900 plus its slot. ApplyFlag adds the given state flags to the owner, and
  // Tick and HandleEvent always return true.
  PatternTurnEffect(int32_t slot, int32_t value, uint32_t flags)
      : ZA_Spelled(900 + slot, "effect", 1, value), slot_(slot), flags_(flags) {}
  int32_t GetTimeLevel() const override { return 1; }
  bool Tick(ZA_LivingObject&) override { return true; }
  bool HandleEvent(const ZA_SpelledEvent&) override { return true; }
  void ApplyFlag(ZA_LivingObject& owner) override { owner.AddStateFlags(flags_); }
  int32_t GetFixedSlot() const override { return slot_; }

 private:
  int32_t slot_;
  uint32_t flags_;
};

// Builds a string in the same "Use(name,kind,target)" form as the fake action log, so whole turns
// compare as string lists.
std::string PatternTurnUse(const char* name, int kind, uint32_t target) {
  return std::string("Use(") + name + "," + std::to_string(kind) + "," + std::to_string(target) + ")";
}

constexpr uint32_t kTurnOrcId = 0x20000001;
constexpr uint32_t kTurnShamanId = 0x20000002;
constexpr uint32_t kTurnHeroId = 0x10000001;

struct PatternTurn : testing::Test {
  // Seven spells are declared with a mana cost of 10, and two get powers 3 and 5, before the cure
  // table is built. All three livings start with 100 and 50, and each is registered as a group of
  // one.
  PatternTurn() {
    itemTable.ImportText(
        "Item_301_사과_사과_food_\"A red apple\"_5_0_0_10\r\n"
        "Item_305_뼈_뼈_bone_\"A bone\"_5_0_0_10\r\n"
        "Potion_302_빨간물약_빨간 물약_potion_\"Heals a little\"_6_0_0_30_50_1\r\n"
        "Potion_306_코마디움_코마디움_coma_\"Wakes\"_6_0_0_30_50_1\r\n"
        "Money_307_동전더미_동전더미_money_\"Coins\"_8_0_0_1_0\r\n");
    for (const char* n : {"디렌토", "디바르도", "디나르콜리", "디소루마", "디바티아", "디베노모", "일루메나"})
      book.DeclareSpell(n, 2).manaCost = 10;
    book.DeclareSpell("디렌토", 2).power = 3;
    book.DeclareSpell("디바르도", 2).power = 5;
    ZA_BuildCureSpellTable();
    // The hero gets target class 1 and the monsters class 2. The tests below expect a class-2
    // living to be passed over as an enemy.
    for (TestLiving* l : {&orc, &shaman, &hero}) {
      l->Fill(100, 50);
      groups.Register(l->GetId());
    }
    hero.monster = false;
    hero.SetTargetClass(1);
    orc.SetTargetClass(2);
    shaman.SetTargetClass(2);
    map.AddObject(&orc, 5, 5);
    map.AddObject(&hero, 0, 0);
    pattern = new ZA_NewActPattern(&record);
    // The orc's previous pattern, returned by SetPattern, is deleted.
    delete orc.SetPattern(pattern);
    // The pattern keeps a pointer to record, so record fields changed by a test after this line
    // still take effect on later turns. Wandering is off by default, so no turn walks at random
    // unless a test allows it.
    record.noWandering = 1;
  }
  ~PatternTurn() override {
    for (TestLiving* l : {&orc, &shaman, &hero}) map.RemoveObject(l);
    rules.ClearPatterns();
  }
  // The turn's uses of fake actions.
  TurnUses Turn() {
    book.log.uses.clear();
    pattern->Act();
    return book.log.uses;
  }
  void Place(TestLiving& l, uint16_t x, uint16_t y) { map.AddObject(&l, x, y); }
  // Gives the living a new spell and declares its mana cost, for the heal tests.
  ZA_Spell* Learn(TestLiving& l, const char* name, int32_t cost) {
    ZA_Spell* s = book.MakeSpell(name);
    book.DeclareSpell(name, 2).manaCost = cost;
    EXPECT_TRUE(l.AddSpell(s));
    return s;
  }

  WorldTime time;
  FakeServerServices server;
  PacketCapture packets;
  ZA_AdventureRules rules;
  FakeActionBook book;
  ZA_ObjectGroup groups;
  ZA_Map map{1, 10, 10, {}};
  ZA_ItemDataTable itemTable;
  ZA_ItemObjectMan items;
  ZA_ActPatternData record;
  TestLiving orc{kTurnOrcId, "orc"};
  TestLiving shaman{kTurnShamanId, "shaman"};
  TestLiving hero{kTurnHeroId, "hero"};
  ZA_NewActPattern* pattern = nullptr;
};

}  // namespace

// Each pick uses both scripted draws, 7 and then the case's draw. A skill is taken when the draw
// reaches its percent (100 is taken at 100, not at 99). A spell is taken when the draw does not go
// past its percent (0 is taken at 0, not at 1; -1 never; 120 is taken at 100).
TEST_F(PatternTurn, PicksFollowTheirRules) {
  struct Case {
    bool skill;
    int8_t percent;
    int32_t draw;
    bool taken;
  };
  const Case cases[] = {{true, 0, 0, true},     {true, 100, 99, false}, {true, 100, 100, true},
                        {false, 0, 0, true},    {false, 0, 1, false},   {false, 100, 100, true},
                        {false, 120, 100, true}, {false, -1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.skill) + " " + std::to_string(c.percent) + " " + std::to_string(c.draw));
    ZA_PatternActionList<ZA_Skill> skills;
    ZA_PatternActionList<ZA_Spell> spells;
    skills.Append(std::unique_ptr<ZA_Skill>(book.MakeSkill("a")), c.percent);
    spells.Append(std::unique_ptr<ZA_Spell>(book.MakeSpell("b")), c.percent);
    ScriptedRandom random{7, c.draw};
    const bool taken = c.skill ? skills.PickSkill() != nullptr : spells.PickSpell() != nullptr;
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(random.Remaining(), 0u);
  }
  // An empty list returns null without drawing.
  ZA_PatternActionList<ZA_Spell> empty;
  ScriptedRandom none;
  EXPECT_EQ(empty.PickSpell(), nullptr);
  EXPECT_EQ(none.draws, 0);
}

TEST_F(PatternTurn, AttackActionListByDraw) {
  record.skillAttacks.Append(std::unique_ptr<ZA_Skill>(book.MakeSkill("slash")), 0);
  record.magicAttacks.Append(std::unique_ptr<ZA_Spell>(book.MakeSpell("fire")), 100);
  record.defenceMagic.Append(std::unique_ptr<ZA_Spell>(book.MakeSpell("wall")), 100);
  const char* expected[] = {"slash", "fire", "wall"};
  for (int32_t k = 0; k < 3; ++k) {
    // A first draw of 3, 4 or 5 picks slash, fire or wall. Slash is picked even though its percent
    // is 0.
    ScriptedRandom random{k + 3, 0, 50};
    ZA_Action* a = pattern->ChooseAttackAction();
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetName(), expected[k]);
  }
}

// A comatose orc does nothing and draws nothing, even with poison to cure. Once the coma is
// removed, the poison cure is cast on itself.
TEST_F(PatternTurn, DeadOrComatoseDoNothing) {
  record.despell[ZA_ActPatternData::kPoison] = 1;
  record.noWandering = 0;
  orc.AddSpelled(new PatternTurnEffect(1, 0, ZA_LivingObject::kPoisoned));
  orc.AddSpelled(new PatternTurnEffect(7, 0, ZA_LivingObject::kComa));
  ScriptedRandom random;
  EXPECT_TRUE(Turn().empty());
  EXPECT_EQ(random.draws, 0);
  orc.RemoveSpelled(7);
  EXPECT_EQ(Turn(), TurnUses{PatternTurnUse("디베노모", 2, kTurnOrcId)});
}

TEST_F(PatternTurn, DespellPicksByPowerAndStopsWithoutMana) {
  record.despell.fill(1);
  orc.AddSpelled(new PatternTurnEffect(2, 5, ZA_LivingObject::kCursed));
  orc.AddSpelled(new PatternTurnEffect(5, 4, ZA_LivingObject::kAsleep));
  orc.AddSpelled(new PatternTurnEffect(4, 0, ZA_LivingObject::kBlind));
  // Curse 5 matches the second cure; sleep 4 matches none and is passed.
  EXPECT_EQ(Turn(), TurnUses{PatternTurnUse("디바르도", 2, kTurnOrcId)});
  orc.RemoveSpelled(2);
  EXPECT_EQ(Turn(), TurnUses{PatternTurnUse("일루메나", 2, kTurnOrcId)});
  // Too little mana for the cure: no later ailment, the turn goes on.
  orc.AddSpelled(new PatternTurnEffect(2, 3, ZA_LivingObject::kCursed));
  orc.SetMP(9);
  record.noBasicAttack = 0;
  record.firstAttack = 1;
  Place(hero, 6, 5);
  orc.SetDirection(1);
  ScriptedRandom random{0};  // the skill list, which is empty
  EXPECT_TRUE(Turn().empty());
  EXPECT_EQ(orc.GetAttackTargetId(), kTurnHeroId);
}

TEST_F(PatternTurn, DangerItemAtItsThreshold) {
  struct Case {
    int32_t percent, hp;
    bool used;
  };
  // The max HP is 100, so the potion is used once HP is at or below the percent. At 30 it is used
  // at 30 but not at 31; at 0 it is used only at 0.
  const Case cases[] = {{30, 31, false}, {30, 30, true}, {30, 1, true}, {0, 1, false}, {0, 0, true}};
  record.dangerItemName = "빨간물약";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.percent) + " " + std::to_string(c.hp));
    record.dangerItemPercent = c.percent;
    ZA_ItemObject* potion = items.CreateItemByName("빨간물약");
    ASSERT_NE(potion, nullptr);
    potion->SetCount(3);
    ASSERT_TRUE(orc.PutItem(0, potion));
    orc.SetHP(c.hp, false);
    Turn();
    EXPECT_EQ(potion->GetCount(), c.used ? 2 : 3);
    // The potion stack is taken back out and deleted, so each case starts with a fresh count of 3.
    ZA_DeleteItem(orc.RemoveItem(0));
  }
}

// The flag is set at 50 HP (50%) and cleared at 51. Without a danger message it is never set.
TEST_F(PatternTurn, DangerFlagRisesAndFalls) {
  record.dangerMessage = "help";
  record.dangerMessagePercent = 50;
  orc.SetHP(50, false);
  Turn();
  EXPECT_TRUE(pattern->IsInDanger());
  orc.SetHP(51, false);
  Turn();
  EXPECT_FALSE(pattern->IsInDanger());
  record.dangerMessage.clear();
  orc.SetHP(1, false);
  Turn();
  EXPECT_FALSE(pattern->IsInDanger());
}

TEST_F(PatternTurn, ComaRescueStepsThenCures) {
  record.decomaGroup = 1;
  groups.Join(kTurnOrcId, kTurnShamanId);
  Place(shaman, 8, 5);
  shaman.AddSpelled(new PatternTurnEffect(7, 0, ZA_LivingObject::kComa));
  // The shaman is three cells right of the orc. Two turns, each followed by the step delay, bring
  // the orc to (7, 5); setting the direction to 0 makes the later turn toward the shaman visible.
  Turn();
  EXPECT_EQ(orc.GetX(), 6) << "a path step toward the member";
  time.Pump(ZA_LivingObject::kStepDelay);
  orc.SetDirection(0);
  Turn();
  EXPECT_EQ(orc.GetX(), 7);
  time.Pump(ZA_LivingObject::kStepDelay);
  orc.SetDirection(0);
  const size_t before = items.GetCount();
  Turn();
  EXPECT_EQ(orc.GetDirection(), 1) << "turned toward the member";
  EXPECT_EQ(orc.FindItemSlot("코마디움"), ZA_LivingObject::kNoSlot) << "the cure was used up";
  EXPECT_EQ(items.GetCount(), before);
  // The member gone: the job is done, its step forgets the member and the
  // turn goes on.
  map.RemoveObject(&shaman);
  EXPECT_TRUE(pattern->GetComaJob()->IsDone());
  EXPECT_TRUE(Turn().empty());
  EXPECT_FALSE(pattern->GetComaJob()->Step());
  EXPECT_EQ(pattern->GetComaJob()->GetTarget(), 0u);
}

TEST_F(PatternTurn, HealsStrongestAffordableThenWeakest) {
  record.healGroup = 50;
  groups.Join(kTurnOrcId, kTurnShamanId);
  Place(shaman, 5, 7);
  shaman.SetHP(40, false);
  Learn(orc, "쿠라노", 20);
  Learn(orc, "쿠로", 99);
  // With 50 mana only 쿠라노 (cost 20) is affordable and it is cast. At 5 mana neither spell is
  // affordable, and 쿠로 is cast anyway.
  EXPECT_EQ(Turn(), TurnUses{PatternTurnUse("쿠라노", 2, kTurnShamanId)});
  orc.SetMP(5);
  EXPECT_EQ(Turn(), TurnUses{PatternTurnUse("쿠로", 2, kTurnShamanId)}) << "cast whatever it costs";
  // Out of the map's view range: skipped.
  map.SetViewRange(1);
  EXPECT_TRUE(Turn().empty());
}

TEST_F(PatternTurn, TargetChoiceSteps) {
  record.firstAttack = 1;
  record.targetSightRange = 5;
  record.noBasicAttack = 1;
  TestLiving front{kTurnHeroId + 1, "front"}, behind{kTurnHeroId + 2, "behind"};
  for (TestLiving* l : {&front, &behind}) {
    l->Fill(10);
    l->SetTargetClass(1);
  }
  orc.SetDirection(1);
  Place(front, 6, 5);
  Place(behind, 4, 5);
  // Six zero draws cover every turn of the test.
  ScriptedRandom random{0, 0, 0, 0, 0, 0};
  Turn();
  EXPECT_EQ(orc.GetAttackTargetId(), front.GetId()) << "ahead before behind";
  // Invalid enemies are passed over.
  orc.SetAttackTarget(nullptr);
  // An untargetable enemy is passed over. Then a class-2 living and a comatose one leave no target
  // at all.
  front.SetCanBeTargeted(false);
  Turn();
  EXPECT_EQ(orc.GetAttackTargetId(), behind.GetId());
  orc.SetAttackTarget(nullptr);
  behind.SetTargetClass(2);
  front.SetCanBeTargeted(true);
  front.AddSpelled(new PatternTurnEffect(7, 0, ZA_LivingObject::kComa));
  Turn();
  EXPECT_EQ(orc.GetAttackTargetId(), 0u);
  // The init target by name, kept by id, without the enemy checks.
  record.initTargetName = "front";
  Turn();
  EXPECT_EQ(orc.GetAttackTargetId(), front.GetId());
  EXPECT_EQ(pattern->GetInitTargetId(), front.GetId());
  front.name = "renamed";
  Turn();
  EXPECT_EQ(orc.GetAttackTargetId(), front.GetId());
  map.RemoveObject(&front);
  map.RemoveObject(&behind);
}

TEST_F(PatternTurn, LeaderTooFarLeavesNoTarget) {
  record.chaseGroupLeader = 2;
  record.firstAttack = 1;
  groups.Join(kTurnOrcId, kTurnShamanId);
  Place(shaman, 9, 9);
  Place(hero, 6, 5);
  ZA_ObjectGroup::Entry* entry = groups.Find(kTurnOrcId);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->leader, kTurnShamanId);
  Turn();
  EXPECT_EQ(orc.GetAttackTargetId(), 0u);
  // The orc starts on (5, 5), where x + y = 10. One step changes that sum by one, so a different
  // sum shows it moved.
  EXPECT_NE(orc.GetX() + orc.GetY(), 10) << "walked toward the leader";
}

TEST_F(PatternTurn, AttackInFrontOrChase) {
  record.firstAttack = 1;
  Place(hero, 6, 5);
  orc.SetDirection(1);
  orc.SetBasicAttackEnabled(true);
  ScriptedRandom random;
  random.Push(0);  // the empty skill list
  // The hero directly in front becomes the target. The single draw goes to the empty skill list.
  Turn();
  EXPECT_EQ(orc.GetAttackTargetId(), kTurnHeroId);
  // Diagonal: no basic attack, a chase step.
  Place(hero, 7, 7);
  random.Push(1);
  Turn();
  EXPECT_TRUE(orc.GetX() != 5 || orc.GetY() != 5);
  time.Pump(ZA_LivingObject::kStepDelay);
  // An action is used wherever the target stands.
  record.magicAttacks.Append(std::unique_ptr<ZA_Spell>(book.MakeSpell("bolt")), 100);
  book.DeclareSpell("bolt", 2);
  random.Push(1);
  random.Push(0);
  random.Push(0);
  EXPECT_EQ(Turn(), TurnUses{PatternTurnUse("bolt", 2, kTurnHeroId)});
  EXPECT_EQ(random.Remaining(), 0u);
}

// With unmovable set, the orc turns to face the hero below it (direction 2) but stays on (5, 5).
TEST_F(PatternTurn, UnmovableOnlyTurns) {
  record.firstAttack = 1;
  record.unmovable = 1;
  Place(hero, 5, 8);
  orc.SetDirection(1);
  ScriptedRandom random{0};
  Turn();
  EXPECT_EQ(orc.GetDirection(), 2);
  EXPECT_EQ(orc.GetX(), 5);
  EXPECT_EQ(orc.GetY(), 5);
}

TEST_F(PatternTurn, WanderDrawsAndHome) {
  record.noWandering = 0;
  orc.SetDirection(1);
  {
    // An even first draw of 4 steps one cell ahead; an odd draw of 3 turns instead, using the
    // second draw.
    ScriptedRandom random{4};
    Turn();
    EXPECT_EQ(orc.GetX(), 6) << "an even draw steps ahead";
  }
  time.Pump(ZA_LivingObject::kStepDelay);
  {
    ScriptedRandom random{3, 6};
    Turn();
    EXPECT_EQ(orc.GetDirection(), 2) << "an odd draw turns";
  }
  // With return-home on, the orc walks back to (5, 5) and stays there. Neither turn draws
  // anything.
  record.returnHome = 1;
  pattern->SetHome(5, 5);
  ScriptedRandom none;
  Turn();
  EXPECT_EQ(orc.GetX(), 5) << "walked home";
  time.Pump(ZA_LivingObject::kStepDelay);
  Turn();
  EXPECT_EQ(orc.GetX(), 5);
  EXPECT_EQ(orc.GetY(), 5);
  EXPECT_EQ(none.draws, 0);
}

TEST_F(PatternTurn, SightQueriesBoundedByTheMap) {
  // A 255 x 255 map with sight ranges of -1, 0 and 127 still gives no target when no enemy is in
  // reach.
  ZA_Map wide{2, 255, 255, {}};
  map.RemoveObject(&orc);
  wide.AddObject(&orc, 0, 0);
  record.firstAttack = 1;
  record.initTargetName = "nobody";
  for (int8_t range : {int8_t{-1}, int8_t{0}, int8_t{127}}) {
    record.targetSightRange = range;
    Turn();
    EXPECT_EQ(orc.GetAttackTargetId(), 0u);
  }
  wide.RemoveObject(&orc);
}

TEST_F(PatternTurn, DeathDrops) {
  record.dropItemNames = {"사과", "없는것", "뼈"};
  // 200 does not fit an int8_t and becomes -56, a percent that no draw meets. All four scripted
  // draws are used, and two new items land on the orc's cell.
  record.dropItemPercents = {100, 0, static_cast<int8_t>(200)};
  record.dropMoneyAmount = 70;
  record.dropMoneyPercent = 50;
  orc.StartPattern();
  const size_t before = items.GetCount();
  ScriptedRandom random{50, 100, 0, 0};
  orc.SetDead();
  EXPECT_EQ(random.Remaining(), 0u);
  // Money, the apple; the unknown name drops nothing; 200 never drops.
  EXPECT_EQ(items.GetCount(), before + 2);
  size_t onCell = 0;
  ZA_PointMapObjectIterator cell(&map, 5, 5);
  while (ZA_Object* o = cell.Next())
    if (o != &orc) ++onCell;
  EXPECT_EQ(onCell, 2u);
}

TEST_F(PatternTurn, NoDropsWhenAliveOrRefused) {
  record.dropItemNames = {"사과", "", "뼈"};
  record.dropItemPercents = {100, 100, 100};
  const size_t before = items.GetCount();
  {
    // A goblin deleted while still alive uses no draws and drops nothing.
    auto* goblin = new TestLiving(0x20000009, "goblin");
    map.AddObject(goblin, 1, 1);
    auto* p = new ZA_NewActPattern(&record);
    delete goblin->SetPattern(p);
    goblin->StartPattern();
    ScriptedRandom none;
    delete goblin;
    EXPECT_EQ(none.draws, 0);
  }
  EXPECT_EQ(items.GetCount(), before);
  // Off every map: the drop is refused and deleted.
  map.RemoveObject(&orc);
  orc.StartPattern();
  ScriptedRandom random{0};
  orc.SetDead();
  EXPECT_EQ(items.GetCount(), before);
}

TEST_F(PatternTurn, KeptTargetLastAttackerAndLeader) {
  TestLiving imp{kTurnHeroId + 3, "imp"};
  imp.Fill(10);
  imp.SetTargetClass(1);
  Place(imp, 5, 2);
  Place(hero, 5, 8);
  orc.SetDirection(1);
  orc.TakeDamage(&imp, 1, 0, false);
  ASSERT_EQ(orc.GetLastAttackerId(), imp.GetId());
  struct Case {
    uint8_t changeable;
    int8_t chaseRange;
    uint32_t target;
  };
  // The imp at (5, 2) and the hero at (5, 8) are both three cells from the orc. With a changeable
  // target the last attacker, the imp, replaces the hero. A chase range of 2 drops both, and -1
  // keeps the hero. Unmovable stops any walking.
  const Case cases[] = {{0, 12, kTurnHeroId}, {1, 12, imp.GetId()}, {0, 2, 0}, {1, 2, 0}, {0, -1, kTurnHeroId}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.changeable) + " " + std::to_string(c.chaseRange));
    record.targetChangeable = c.changeable;
    record.chaseSightRange = c.chaseRange;
    record.unmovable = 1;
    orc.SetAttackTarget(&hero);
    ScriptedRandom random;
    // A draw is pushed only when a target survives, for its empty skill list.
    if (c.target) random.Push(0);  // the empty skill list
    Turn();
    EXPECT_EQ(orc.GetAttackTargetId(), c.target);
    EXPECT_EQ(random.Remaining(), 0u);
  }
  // Helping the leader on a draw below the percent.
  record.chaseSightRange = 12;
  record.helpGroupLeader = 50;
  groups.Join(kTurnOrcId, kTurnShamanId);
  Place(shaman, 9, 9);
  shaman.SetAttackTarget(&imp);
  // A draw of 49, below the 50 percent, takes the leader's target, the imp. A draw of 50 keeps the
  // hero.
  for (int32_t draw : {49, 50}) {
    SCOPED_TRACE(draw);
    orc.SetAttackTarget(&hero);
    ScriptedRandom random{draw, 0};
    Turn();
    EXPECT_EQ(orc.GetAttackTargetId(), draw < 50 ? imp.GetId() : kTurnHeroId);
  }
  map.RemoveObject(&imp);
}

TEST_F(PatternTurn, OtherTargetMagicTakesTheTurn) {
  TestLiving imp{kTurnHeroId + 3, "imp"};
  imp.Fill(10);
  imp.SetTargetClass(1);
  Place(imp, 5, 2);
  Place(hero, 6, 5);
  orc.SetDirection(1);
  record.firstAttack = 1;
  record.otherTargetMagic.Append(std::unique_ptr<ZA_Spell>(book.MakeSpell("hex")), 100);
  book.DeclareSpell("hex", 2);
  orc.TakeDamage(&imp, 1, 0, false);
  {
    // The hex spell goes to the last attacker, the imp, which also becomes the kept target.
    ScriptedRandom random{0, 0};
    EXPECT_EQ(Turn(), TurnUses{PatternTurnUse("hex", 2, imp.GetId())});
    EXPECT_EQ(orc.GetAttackTargetId(), imp.GetId()) << "the last attacker is the kept target";
  }
  // An attacker of its own group: the turn ends without any action.
  groups.Join(kTurnOrcId, kTurnShamanId);
  Place(shaman, 5, 6);
  orc.TakeDamage(&shaman, 1, 0, false);
  orc.SetAttackTarget(&hero);
  ScriptedRandom random{0, 0};
  EXPECT_TRUE(Turn().empty());
  EXPECT_EQ(random.Remaining(), 0u);
  map.RemoveObject(&imp);
}
