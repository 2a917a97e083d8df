// Living objects: damage, death and revival on the dispatcher's timers,
// attacks and casts, speech and the packets of moves, motions and the HP
// bar; a script waiting for a death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/ZA_ActPattern.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/script/ScriptHarness.h"
#include "support/FakeActions.h"
#include "support/FakeObserver.h"
#include "support/FakeServerServices.h"
#include "support/FakeSpelled.h"
#include "support/PacketCapture.h"
#include "support/TestLiving.h"
#include "support/TestObject.h"
#include "support/WorldTime.h"

namespace {

using Strings = std::vector<std::string>;

// Name of the basic attack skill. OnMap declares it in the action book, and BasicAttack only acts
// when a skill of this name is in the list.
const char kBasicAttack[] = "\xb1\xe2\xba\xbb\xb0\xf8\xb0\xdd";

// Each test starts with a living object "orc" of id 0x20000001 at HP 200 and MP 50, reporting to
// the fake observer. The object is declared last, so it is destroyed first, while the clock,
// services and capture still exist.
struct Combat : testing::Test {
  Combat() {
    obj.Fill(200, 50);
    obj.SetObserver(&observer);
  }
  // The death events posted so far, as the ids they name.
  std::vector<uint32_t> Deaths() const {
    // Filters the script events posted to the fake server by kind, so events of other kinds never
    // count as deaths.
    std::vector<uint32_t> ids;
    for (const ZA_SCRIPT_EVENT& e : server.script.posted)
      if (e.kind == ZA_SCRIPT_EVENT::kDied) ids.push_back(e.diedId);
    return ids;
  }

  WorldTime time;
  FakeServerServices server;
  PacketCapture packets;
  FakeObserver observer;
  TestLiving obj{0x20000001, "orc"};
};

}  // namespace

TEST_F(Combat, InvincibleRecordsOnlyTheAttacker) {
  TestLiving attacker(0x10000001);
  // The clock is advanced first so the recorded attack time differs from the starting time.
  time.Pump(250);
  obj.SetInvincible(true);
  // Even 500 damage with the hit flag set records only the attacker's id and the time. It changes
  // no HP, calls no observer, sends no packet and arms no timer.
  obj.TakeDamage(&attacker, 500, 0, true);
  EXPECT_EQ(obj.GetLastAttackerId(), 0x10000001u);
  EXPECT_EQ(obj.GetLastAttackTime(), time.Now());
  EXPECT_EQ(obj.GetHP(), 200);
  EXPECT_TRUE(observer.calls.empty());
  EXPECT_TRUE(packets.packets.empty());
  EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);
}

TEST_F(Combat, HitEndsEffectsBeforeTheHPChange) {
  auto* sleep = new FakeSpelled(21);
  sleep->endsOnHit = true;
  sleep->flags = ZA_LivingObject::kAsleep;
  auto* shield = new FakeSpelled(22);
  obj.AddSpelled(sleep);
  obj.AddSpelled(shield);
  // Zero damage with the hit flag off leaves the sleep effect in place.
  obj.TakeDamage(nullptr, 0, 0, false);
  EXPECT_EQ(obj.GetSpelled(0), sleep) << "no hit without damage";
  // A 30-damage hit removes the sleep effect in slot 0, which is marked to end on a hit, and
  // clears its kAsleep flag, while the shield in slot 1 stays. The observer sees OnStatus,
  // OnSpelled, OnStatus in that order, and one 0x13 HP-bar packet carries 200 - 30 = 170.
  obj.TakeDamage(nullptr, 30, 0, true);
  EXPECT_EQ(obj.GetSpelled(0), nullptr);
  EXPECT_EQ(obj.GetSpelled(1), shield);
  EXPECT_EQ(obj.GetStateFlags(), 0u);
  EXPECT_EQ(obj.GetHP(), 170);
  EXPECT_EQ(observer.calls, (Strings{"OnStatus(2)", "OnSpelled(21,0)", "OnStatus(2)"}));
  EXPECT_EQ(packets.Opcodes(), (std::vector<int>{0x13}));
  // Negative damage heals.
  obj.TakeDamage(nullptr, -10, 0, false);
  // From 170, damage of -10 gives 180.
  EXPECT_EQ(obj.GetHP(), 180);
}

TEST_F(Combat, ZeroDamageAtOneHPChangesNothing) {
  // At 1 HP, zero damage neither lowers HP nor arms the death timer.
  obj.SetHP(1, false);
  obj.TakeDamage(nullptr, 0, 0, false);
  EXPECT_EQ(obj.GetHP(), 1);
  EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);
}

TEST_F(Combat, DeathComesOnTheTimers) {
  // Emptying HP only arms a timer, and SetDead runs on the next dispatcher pass.
  obj.TakeDamage(nullptr, 200, 0, false);
  EXPECT_EQ(obj.GetHP(), 0);
  EXPECT_FALSE(obj.IsDead()) << "death waits for the next pass";
  // A second hit in the same pass arms no second death.
  obj.TakeDamage(nullptr, 5, 0, false);
  obj.AddHP(nullptr, -5, -1, false);
  observer.calls.clear();
  // A zero-length pump runs the armed timer: SetDead runs, all 16 effect slots are emptied and
  // OnDeath is called once.
  time.Pump(0);
  EXPECT_TRUE(obj.IsDead());
  EXPECT_EQ(obj.log, (Strings{"SetDead"}));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(obj.GetSpelled(i), nullptr);
  EXPECT_EQ(observer.calls, (Strings{"OnDeath()"}));
  // The posted death needs a full 1000 ms after SetDead. At 999 ms nothing is posted; the next ms
  // runs Die and posts one kDied naming 0x20000001.
  time.Pump(999);
  EXPECT_TRUE(Deaths().empty());
  time.Pump(1);
  EXPECT_EQ(obj.log, (Strings{"SetDead", "Die"}));
  EXPECT_EQ(Deaths(), (std::vector<uint32_t>{0x20000001}));
  // Later passes post no second event.
  time.Pump(5000);
  EXPECT_EQ(Deaths().size(), 1u);
  // Dead: no damage, no timers.
  obj.TakeDamage(nullptr, 5, 0, false);
  EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);
}

TEST_F(Combat, TimerTwoFromAnotherRoadStillDiesOnce) {
  // 250 damage already arms the death. Setting kHPExhaustedTimer again by hand must still end in
  // one SetDead, one Die and one posted death.
  obj.TakeDamage(nullptr, 250, 0, false);
  obj.SetTimer(ZA_LivingObject::kHPExhaustedTimer, 0);  // as a coma running out does
  time.Pump(2000);
  EXPECT_EQ(obj.log, (Strings{"SetDead", "Die"}));
  EXPECT_EQ(Deaths().size(), 1u);
}

TEST_F(Combat, ReviveWithinTheSecondCancelsTheDeath) {
  obj.TakeDamage(nullptr, 200, 0, false);
  // 500 ms into the 1000 ms wait, the object is dead but Die has not run yet.
  time.Pump(500);
  ASSERT_TRUE(obj.IsDead());
  observer.calls.clear();
  packets.Clear();
  // Revive brings back idle activity, HP 200 and MP 50, and an effect in slot 15. The observer
  // gets two status calls, and one HP-bar packet is sent with the bar byte at 0x64.
  obj.Revive();
  EXPECT_FALSE(obj.IsDead());
  EXPECT_EQ(obj.GetActivity(), ZA_LivingObject::kIdle);
  EXPECT_EQ(obj.GetHP(), 200);
  EXPECT_EQ(obj.GetMP(), 50);
  ASSERT_NE(obj.GetSpelled(15), nullptr);
  EXPECT_EQ(obj.GetSpelled(15)->GetCode(), 103);
  EXPECT_EQ(observer.calls, (Strings{"OnStatus(2)", "OnStatus(3)"}));
  EXPECT_EQ(packets.Hexes(), (Strings{"13 20 00 00 01 00 64 ff"}));
  // Revive also dropped the pending Die: 3000 ms later the log holds only SetDead and nothing is
  // posted.
  time.Pump(3000);
  EXPECT_EQ(obj.log, (Strings{"SetDead"}));
  EXPECT_TRUE(Deaths().empty());
  // Alive again, it can die again.
  obj.TakeDamage(nullptr, 300, 0, false);
  time.Pump(1000);
  EXPECT_EQ(Deaths().size(), 1u);
}

TEST_F(Combat, ReviveOnALivingObjectDoesNothing) {
  // On an object alive at 50 HP, Revive restores nothing and reports nothing.
  obj.SetHP(50, false);
  observer.calls.clear();
  obj.Revive();
  EXPECT_EQ(obj.GetHP(), 50);
  EXPECT_TRUE(observer.calls.empty());
  EXPECT_TRUE(packets.packets.empty());
}

TEST_F(Combat, DeathWithoutAServerPostsNothing) {
  // Set returns the services it replaces, and they are put back before the fixture's server is
  // inspected.
  ZA_ServerServices* saved = ZA_ServerServices::Set(nullptr);
  // Without server services the death still runs SetDead and Die; only the event goes nowhere.
  obj.TakeDamage(nullptr, 200, 0, false);
  time.Pump(1000);
  EXPECT_EQ(obj.log, (Strings{"SetDead", "Die"}));
  ZA_ServerServices::Set(saved);
  EXPECT_TRUE(server.script.posted.empty());
}

TEST_F(Combat, DestroyedWithADeathPendingLeavesNoTimer) {
  // Created on the heap so it can be deleted mid-death. Pump(0) runs its SetDead, which leaves the
  // Die step pending.
  auto* doomed = new TestLiving(0x20000002);
  doomed->Fill(10);
  doomed->TakeDamage(nullptr, 10, 0, false);
  time.Pump(0);
  // Deleting the object takes its pending timer off the dispatcher, and the 2000 ms pump that
  // follows posts no death for it.
  delete doomed;
  EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);
  time.Pump(2000);
  EXPECT_TRUE(Deaths().empty());
}

TEST_F(Combat, Packets) {
  // Each packet is an opcode, then the id as 20 00 00 01, high byte first. 0x0C adds x 0x0102, y
  // 0x0304 and direction 2 in that byte order; 0x1A adds motion 5 and 300 as 01 2c.
  obj.SendMoveObject(0x0102, 0x0304, 2);
  obj.SendMotion(5, 300);
  // The 0x13 bar byte is HP as a percent of max: 150 of 200 gives 0x4b (75), and 2 of 3 gives 0x43
  // (67, rounded up from 66.7). SetHP sends 0xff as the last byte.
  obj.SetHP(150, true);
  obj.SetMaxHP(3);
  obj.SetHP(2, true);
  // With max HP 0 the bar byte reads 0x64 (100), and SendHPBar(0) puts its argument 0 in the last
  // byte.
  obj.SetMaxHP(0);
  obj.SendHPBar(0);
  EXPECT_EQ(packets.Hexes(), (Strings{"0c 20 00 00 01 01 02 03 04 02 00", "1a 20 00 00 01 05 01 2c",
                                      "13 20 00 00 01 00 4b ff", "13 20 00 00 01 00 43 ff",
                                      "13 20 00 00 01 00 64 00"}));
}

TEST_F(Combat, SayPrefixesAndCutsToOneLengthByte) {
  // Kind 0 is prefixed "name: " and kind 1 "name! ", while kinds 2 and -1 send nothing. 536870913
  // is the id 0x20000001 in decimal.
  obj.Say(0, "hello");
  obj.Say(1, "run");
  obj.Say(2, "nothing");
  obj.Say(-1, "nothing");
  // A 300-byte name alone overflows the one length byte, so the text is cut to 255 bytes.
  obj.name = std::string(300, 'a');
  obj.Say(0, "x");
  obj.name = "xy";
  // 127 two-byte characters make 254 bytes, more than the 251 left after the four-byte prefix.
  std::string korean;
  for (int i = 0; i < 127; ++i) korean += "\xb0\xa1";
  obj.Say(1, korean);
  ASSERT_EQ(server.calls.size(), 4u);
  EXPECT_EQ(server.calls[0], "SendSay(0,536870913,orc: hello)");
  EXPECT_EQ(server.calls[1], "SendSay(1,536870913,orc! run)");
  EXPECT_EQ(server.calls[2], "SendSay(0,536870913," + std::string(255, 'a') + ")");
  // "xy! " and 125 whole characters: the 126th would be cut in half.
  EXPECT_EQ(server.calls[3], "SendSay(1,536870913,xy! " + korean.substr(0, 250) + ")");
}

namespace {

// Places obj at (5,5) on map 1, 20 by 20 with no cell data, and declares the basic attack skill.
// The packets of the placement are dropped, so tests see only their own.
struct OnMap : Combat {
  OnMap() : map(1, 20, 20, {}) {
    map.AddObject(&obj, 5, 5);
    book.DeclareSkill(kBasicAttack);
    packets.Clear();
  }
  // Removes all three fixture objects, item and target included, though only some tests add those
  // two.
  ~OnMap() override {
    map.RemoveObject(&obj);
    map.RemoveObject(&item);
    map.RemoveObject(&target);
  }
  ZA_Map map;
  FakeActionBook book;
  TestObject item{0x30000001};
  TestLiving target{0x20000002, "target"};
};

}  // namespace

TEST_F(OnMap, NextLivingSkipsOtherObjects) {
  // Item and target share one cell, added in that order. Next returns both in turn, while
  // NextLiving skips the item.
  map.AddObject(&item, 6, 5);
  map.AddObject(&target, 6, 5);
  ZA_PointMapObjectIterator all(&map, 6, 5);
  EXPECT_EQ(all.Next(), &item);
  EXPECT_EQ(all.Next(), &target);
  ZA_PointMapObjectIterator living(&map, 6, 5);
  EXPECT_EQ(living.NextLiving(), &target);
  EXPECT_EQ(living.NextLiving(), nullptr);
  // An empty cell yields nothing.
  ZA_PointMapObjectIterator none(&map, 7, 5);
  EXPECT_EQ(none.NextLiving(), nullptr);
}

TEST_F(OnMap, BasicAttackUsesTheSkillAndTakesTheTarget) {
  map.AddObject(&item, 6, 5);
  map.AddObject(&target, 6, 5);
  // Nothing without the skill.
  EXPECT_FALSE(obj.BasicAttack());
  EXPECT_TRUE(book.log.uses.empty());
  ASSERT_TRUE(obj.AddSkill(ZA_Skill::CreateByName(kBasicAttack)));
  // With three pending cast lines while moving, the attack is refused as busy but still ends the
  // pending cast.
  obj.SetPendingCastLines(3);
  obj.SetActivity(ZA_LivingObject::kMoving);
  EXPECT_FALSE(obj.BasicAttack());
  EXPECT_TRUE(book.log.uses.empty()) << "busy moving";
  EXPECT_FALSE(obj.HasPendingCast()) << "the attempt still ends casting";
  obj.SetActivity(ZA_LivingObject::kIdle);
  // A disabled basic attack uses nothing.
  obj.SetBasicAttackEnabled(false);
  obj.BasicAttack();
  EXPECT_TRUE(book.log.uses.empty());
  obj.SetBasicAttackEnabled(true);
  // Facing direction 1 (+x) from (5,5), obj finds the living target at (6,5), passing over the
  // item there, and records it as its attack target. The skill is used with 5 and 0, as logged.
  EXPECT_TRUE(obj.BasicAttack());
  EXPECT_EQ(book.log.uses, (Strings{"Use(" + std::string(kBasicAttack) + ",5,0)"}));
  EXPECT_EQ(obj.GetAttackTarget(), &target);
  // Turned away from everybody, the target stays.
  obj.SetDirection(3);
  obj.BasicAttack();
  EXPECT_EQ(obj.GetAttackTargetId(), target.GetId());
  // A target that left the map reads as none.
  map.RemoveObject(&target);
  EXPECT_EQ(obj.GetAttackTarget(), nullptr);
  EXPECT_EQ(obj.GetAttackTargetId(), 0u);
}

TEST_F(OnMap, CastSpellReadsTheTargetAndAims) {
  map.AddObject(&target, 9, 9);
  // bolt (third argument 1) sets the attack target and glow (0) does not; count has argument kind
  // 9.
  book.DeclareSpell("bolt", 2, 1);
  book.DeclareSpell("glow", 2, 0);
  book.DeclareSpell("count", 9, 0);
  ASSERT_TRUE(obj.PutSpell(0, ZA_Spell::CreateByName("bolt")));
  ASSERT_TRUE(obj.PutSpell(1, ZA_Spell::CreateByName("glow")));
  ASSERT_TRUE(obj.PutSpell(2, ZA_Spell::CreateByName("count")));
  // The target argument is the target's id 0x20000002 in four bytes, then x 9 and y 9 as two bytes
  // each: eight bytes in all.
  const uint8_t at[] = {0x20, 0x00, 0x00, 0x02, 0x00, 0x09, 0x00, 0x09};
  obj.SetPendingCastLines(2);
  // Seven bytes cut the last coordinate, so the cast is refused, yet the pending cast still ends.
  obj.CastSpell(0, at, 7);
  EXPECT_TRUE(book.log.uses.empty()) << "a cut target is refused";
  EXPECT_FALSE(obj.HasPendingCast());
  obj.CastSpell(1, at, 8);
  EXPECT_EQ(obj.GetAttackTargetId(), 0u) << "not a hostile spell";
  obj.CastSpell(2, at, 8);  // an argument kind without a class here
  obj.CastSpell(7, at, 8);  // an empty slot
  // bolt is used with the target id 536870914 (0x20000002) and makes the target the attack target.
  // The logged uses come only from glow and bolt.
  obj.CastSpell(0, at, 8);
  EXPECT_EQ(book.log.uses, (Strings{"Use(glow,2,536870914)", "Use(bolt,2,536870914)"}));
  EXPECT_EQ(obj.GetAttackTarget(), &target);
  // A null argument buffer is refused.
  obj.CastSpell(0, nullptr, 8);
  EXPECT_EQ(book.log.uses.size(), 2u);
}

TEST_F(OnMap, NothingIsUsedDeadOrInComa) {
  ASSERT_TRUE(obj.AddSkill(ZA_Skill::CreateByName(kBasicAttack)));
  auto* coma = new FakeSpelled(7);
  coma->flags = ZA_LivingObject::kComa;
  // An effect carrying kComa; removing its slot later lifts the coma.
  const int32_t slot = obj.AddSpelled(coma);
  observer.calls.clear();
  // In coma, BasicAttack and UseSkill are both refused, and each sends one message to the
  // observer.
  obj.BasicAttack();
  obj.UseSkill(0);
  EXPECT_TRUE(book.log.uses.empty());
  EXPECT_EQ(observer.calls.size(), 2u) << "the coma message each time";
  obj.RemoveSpelled(slot);
  obj.UseSkill(0);
  EXPECT_EQ(book.log.uses.size(), 1u);
  // With HP 0 and SetDead, nothing can be used either.
  obj.SetHP(0, false);
  obj.SetDead();
  obj.UseSkill(0);
  obj.BasicAttack();
  EXPECT_EQ(book.log.uses.size(), 1u);
}

TEST_F(Combat, AScriptWaitingForTheDeathResumes) {
  ScriptHarness h;
  // Creates a creature "orc" at (1,1) and waits for its death before playing music; two ticks run
  // the creation line.
  h.Run("CreateCreature 0 1 1 N \"orc\"\nWaitDie \"orc\" 0 0 {\n  PlayMusic 0 1\n}\n");
  h.Ticks(2);
  obj.TakeDamage(nullptr, 200, 0, false);
  time.Pump(1000);
  // A tick after the death does not resume the wait, so the transcript still holds only the
  // creation.
  h.Ticks(1);
  EXPECT_EQ(h.Transcript(), (Strings{"1:CreateCreature(1,1,0,orc)"}));
  // The local server hands the posted event to the engine in a later pass.
  ASSERT_EQ(server.script.posted.size(), 1u);
  h.Post(server.script.posted.front());
  EXPECT_EQ(h.Transcript(), (Strings{"1:CreateCreature(1,1,0,orc)", "2:PlayMusic(1)"}));
}

namespace {

// Records each OnDeath call with whether its monster is dead at that moment; Act does nothing.
class LoggingPattern : public ZA_ActPattern {
 public:
  explicit LoggingPattern(Strings* log) : log_(log) {}
  void Act() override {}
  void OnDeath() override {
    // With no monster the entry reads alive.
    log_->push_back(std::string("OnDeath(") + (GetMonster() && GetMonster()->IsDead() ? "dead" : "alive") + ")");
  }

 private:
  Strings* log_;
};

}  // namespace

TEST_F(OnMap, PatternsStartStopAndGoWithTheirOwner) {
  Strings log;
  map.AddObject(&target, 9, 9);
  // An attack target set beforehand, to show that SetPattern clears it.
  obj.SetAttackTarget(&target);
  auto* first = new LoggingPattern(&log);
  // SetPattern returns the pattern it replaces, none here, and binds the new one to obj.
  EXPECT_EQ(obj.SetPattern(first), nullptr);
  EXPECT_EQ(first->GetMonster(), &obj);
  EXPECT_EQ(obj.GetAttackTargetId(), 0u) << "a new pattern chooses its own target";
  // Taking back a pattern that never started does not call its OnDeath.
  EXPECT_EQ(obj.SetPattern(nullptr), first);
  EXPECT_TRUE(log.empty()) << "never started: no death operation";
  // Starting twice leaves one timer on the dispatcher.
  obj.StartPattern();
  obj.StartPattern();
  EXPECT_TRUE(first->IsStarted());
  EXPECT_EQ(time.Dispatcher().TimerCount(), 1u) << "a started pattern arms no second timer";
  // Taken off its map, the object stops its pattern.
  map.RemoveObject(&obj);
  EXPECT_FALSE(first->IsStarted());
  EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);
  EXPECT_EQ(log, (Strings{"OnDeath(alive)"}));
  map.AddObject(&obj, 5, 5);
  // Replaced: the old one stops and goes back to the caller.
  obj.StartPattern();
  auto* second = new LoggingPattern(&log);
  // Replacing a started pattern stops it, calling its OnDeath with obj alive, and hands it back
  // for the caller to delete.
  EXPECT_EQ(obj.SetPattern(second), first);
  delete first;
  obj.StartPattern();
  // At death the pattern sees its owner dead.
  obj.TakeDamage(nullptr, 999, 0, false);
  time.Pump(0);
  EXPECT_EQ(log, (Strings{"OnDeath(alive)", "OnDeath(alive)", "OnDeath(dead)"}));
  obj.StartPattern();
  EXPECT_FALSE(second->IsStarted()) << "a dead object starts nothing";
}

TEST_F(OnMap, LastAttackerIsLookedUpOnTheMap) {
  map.AddObject(&target, 9, 9);
  map.AddObject(&item, 9, 8);
  TestLiving stranger(0x20000009);
  // The target is on the map, so its id is found there.
  obj.TakeDamage(&target, 1, 0, false);
  EXPECT_EQ(obj.GetLastAttacker(), &target);
  // The stranger is not on the map: the lookup fails and the stored id is reset to 0, so later
  // calls find nothing too.
  obj.TakeDamage(&stranger, 1, 0, false);
  EXPECT_EQ(obj.GetLastAttacker(), nullptr);
  EXPECT_EQ(obj.GetLastAttackerId(), 0u) << "an attacker not on the map is forgotten";
  EXPECT_EQ(obj.GetLastAttacker(), nullptr);
}
