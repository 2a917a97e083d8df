// The effect procedures' use flows with procedures that record their
// effects: may-act tests, mana, the targets of an area, the motion, sound and
// effect packets, the messages and the scripts' spelled event; the table of
// procedure keys; spells a skill casts for one use.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ActionTestKit.h"
#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionCreator.h"
#include "Adventure/ZA_ActionDataTable.h"
#include "Adventure/ZA_ActionProc.h"
#include "Adventure/ZA_ActionProcRegistry.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_SkillProcs.h"
#include "Adventure/ZA_SpellProcs.h"
#include "Adventure/script/ScriptHarness.h"
#include "core/FastFile.h"
#include "support/formats/AdventureSampleData.h"
#include "support/FakeObserver.h"
#include "support/FakeServerServices.h"
#include "support/PacketCapture.h"
#include "support/ScopedArchive.h"
#include "support/TestLiving.h"
#include "support/WorldTime.h"

namespace {

using ProcTestStrings = std::vector<std::string>;

// Keeps only the low byte of the id, written in decimal, so log lines stay short: the caster
// 0x20000001 logs as "1", and the creatures from 0x20000010 upward log as "16", "17" and so on.
std::string ProcTestId(const ZA_LivingObject& o) { return std::to_string(o.GetId() & 0xFF); }

// A target-skill procedure that only records each call into the world's log. It has no effect of
// its own, so the flow's packets and messages can be checked apart from any game rule.
class ProcTestTargetSkill : public ZA_TargetSkillProc {
 public:
  explicit ProcTestTargetSkill(ProcTestStrings* log) : log_(log) {}
  // Logs "hit owner>target" and returns false on every call. The target effect packets in
  // TargetSkillFlow are still sent, one per target, before each hit is logged.
  bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action&, ZA_ActionArg&, ZA_LivingObject& target) override {
    log_->push_back("hit " + ProcTestId(owner) + ">" + ProcTestId(target));
    return false;
  }

 private:
  ProcTestStrings* log_;
};

// A self-skill procedure whose return value the test switches. In SelfSkillFlow the effect picture
// packet follows only while it returns true.
class ProcTestSelfSkill : public ZA_SelfSkillProc {
 public:
  explicit ProcTestSelfSkill(ProcTestStrings* log) : log_(log) {}
  // Logs "self owner" and hands back shows, so a test can choose whether the effect is reported as
  // taken.
  bool ApplyToSelf(ZA_LivingObject& owner, ZA_Action&, ZA_ActionArg&) override {
    log_->push_back("self " + ProcTestId(owner));
    return shows;
  }
  // Starts true. SelfSkillFlow sets it to false to drop the trailing effect packet.
  bool shows = true;

 private:
  ProcTestStrings* log_;
};

// A self-spell procedure that logs the mana the flow charged for the current use. Tests set what
// it returns and whether a sleeping owner may cast.
class ProcTestSelfSpell : public ZA_SelfSpellProc {
 public:
  explicit ProcTestSelfSpell(ProcTestStrings* log) : log_(log) {}
  // GetSpentMana is read while the effect runs, so the log shows what this use paid. In
  // SelfSpellFlow that is "paid 20" for a cost of 20.
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action&, ZA_ActionArg&) override {
    log_->push_back("self " + ProcTestId(owner) + " paid " + std::to_string(GetSpentMana()));
    return outcome;
  }
  // Lets a sleeping owner cast, as the sleep cure does.
  bool CanAct(const ZA_LivingObject& owner, uint32_t flags) const override {
    // With wakes set, only kAsleep is cleared before the base check runs. kComa and any other flag
    // still reach it, which is why a coma still refuses the cast.
    return ZA_SelfSpellProc::CanAct(owner, wakes ? flags & ~ZA_LivingObject::kAsleep : flags);
  }
  // An outcome of 1 gives the cast message and the scripts' event. An outcome of 0 still costs the
  // mana and sends the pictures, but gives no message.
  int32_t outcome = 1;
  // Off by default, so a sleeping owner is refused until a test turns it on.
  bool wakes = false;

 private:
  ProcTestStrings* log_;
};

// A target-spell procedure that logs "spell owner>target paid N" and returns outcome. An outcome
// of 1 is a normal hit, 2 is turned back onto the caster and 0 has no effect.
class ProcTestTargetSpell : public ZA_TargetSpellProc {
 public:
  explicit ProcTestTargetSpell(ProcTestStrings* log) : log_(log) {}
  // The hook runs before the log line is written. A cast nested inside it therefore logs first,
  // and the outer spent mana is read only after the nested use has finished.
  int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg&, ZA_LivingObject& target) override {
    if (inner) {
      auto hook = std::move(inner);
      hook(owner, target);
    }
    log_->push_back(std::string(action.GetName()) + " " + ProcTestId(owner) + ">" + ProcTestId(target) + " paid " +
                    std::to_string(GetSpentMana()));
    return outcome;
  }
  // Read by the flow after each effect; TargetSpellShapes switches it between 1, 2 and 0.
  int32_t outcome = 1;
  // Runs once, inside the next effect, before it is logged.
  std::function<void(ZA_LivingObject&, ZA_LivingObject&)> inner;

 private:
  ProcTestStrings* log_;
};

// A 20 x 20 map with a watched caster at (10, 10) facing (10, 11), and
// creatures where a test puts them.
struct ProcTestWorld {
  // Gives the caster 50 mana to start from, which the spell tests count down from: a cost of 20
  // leaves 30.
  ProcTestWorld() {
    caster.Fill(100, 50);
    // Everything the caster is told is recorded in casterSees, and Messages() filters those
    // records.
    caster.SetObserver(&casterSees);
    // Direction 2 faces (10, 11), the cell that area 0 and the area fallback in TargetSpellShapes
    // hit.
    caster.SetDirection(2);
    map.AddObject(&caster, 10, 10);
  }
  // Takes every placed object off the map in the destructor body, creatures first, while the map,
  // caster and creatures are all still alive.
  ~ProcTestWorld() {
    for (auto& c : creatures) map.RemoveObject(c.get());
    map.RemoveObject(&caster);
  }
  // Gives each new creature the id 0x20000010 plus its index and the name "mob" plus its index,
  // and fills it to 100.
  TestLiving& Put(uint16_t x, uint16_t y) {
    creatures.push_back(std::make_unique<TestLiving>(0x20000010u + static_cast<uint32_t>(creatures.size()),
                                                     "mob" + std::to_string(creatures.size())));
    creatures.back()->Fill(100);
    // All creatures share one observer, so creatureSees counts what any creature was told, in
    // order.
    creatures.back()->SetObserver(&creatureSees);
    map.AddObject(creatures.back().get(), x, y);
    return *creatures.back();
  }
  // Keeps only the caster's OnMessage and OnActionDelay calls. Each rfind(prefix, 0) == 0 is a
  // starts-with test, and mana updates are dropped.
  ProcTestStrings Messages() const {
    ProcTestStrings out;
    for (const std::string& c : casterSees.calls)
      if (c.rfind("OnMessage", 0) == 0 || c.rfind("OnActionDelay", 0) == 0) out.push_back(c);
    return out;
  }

  WorldTime time;
  // Script events that an action posts are collected in server.script.posted, where the tests
  // count them and read their fields.
  FakeServerServices server;
  // Records the packets sent while a test runs. Tests clear it before each use so that Opcodes()
  // lists only that use.
  PacketCapture packets;
  // The observers and the log are declared before the map and the objects that point to them. They
  // are built first and destroyed last.
  FakeObserver casterSees;
  FakeObserver creatureSees;
  ProcTestStrings log;
  // 20 by 20 cells, so positions run from 0 to 19 and (18, 18) is near the far corner.
  ZA_Map map{1, 20, 20, {}};
  TestLiving caster{0x20000001, "caster"};
  std::vector<std::unique_ptr<TestLiving>> creatures;
};

// Texts as the game's code page holds them: "Fire를 외웠습니다" (a Latin name takes 를).
const char kProcTestCastFire[] = "OnMessage(1,Fire\xb8\xa6 \xbf\xdc\xbf\xfc\xbd\xc0\xb4\xcf\xb4\xd9)";
// The message the caster receives when its mana is below the spell's cost.
const char kProcTestNoMana[] = "OnMessage(1,\xb8\xb6\xb3\xaa\xb0\xa1 \xba\xce\xc1\xb7\xc7\xd5\xb4\xcf\xb4\xd9.)";

}  // namespace

// Checks that the table lists every known key in a fixed order, that each index maps back to its
// key, and that Create builds each procedure once with its class's type code.
TEST(ZA_ActionProcRegistry, TheTableOfKeys) {
  const char* const expected[] = {"PlainAttackSkill",
                                  "WindBladeSkill",
                                  "MegaBladeSkill",
                                  "MadSoulAttackSkill",
                                  "FreezeSkill",
                                  "RemoveFreezeSkill",
                                  "PhysicalImmortalSkill",
                                  "QuadAttackSKill",
                                  "TwistStabSkill",
                                  "SenseMonsterSkill",
                                  "BackStabSkill",
                                  "KillerInstinctSkill",
                                  "KickSkill",
                                  "SneakMoveSkill",
                                  "PoisonAttackSkill",
                                  "SideKick2Skill",
                                  "FreezeAttackSkill",
                                  "MagicAttackSkill",
                                  "BloodTransferSkill",
                                  "HealSelfSpell",
                                  "AttackSpell",
                                  "CreateSpell",
                                  "TransSpell",
                                  "EnergyDrainSpell",
                                  "ImmortalSpell",
                                  "ReflectDamageSpell",
                                  "DistantAttackSpell",
                                  "CurseSpell",
                                  "BlindSpell",
                                  "SleepSpell",
                                  "PoisonSpell",
                                  "ArmageddonSpell",
                                  "HealSpell",
                                  "RemoveCurseSpell",
                                  "BlessSpell",
                                  "CurePoisonSpell",
                                  "ShieldSpell",
                                  "ReflectSpell",
                                  "RecoverSpell",
                                  "RemoveSleepSpell",
                                  "RemoveFreezeSelfSpell",
                                  "CureBlindSpell",
                                  "StunSpell",
                                  "SkillPoisonSpell",
                                  "SkillSleepSpell",
                                  "SkillFreezeSpell",
                                  "FreezeSpell",
                                  "PhysicalImmortalSpell"};
  // Ties the written list to the registry's count, so adding or dropping a key fails at compile
  // time.
  static_assert(std::size(expected) == ZA_ActionProcRegistry::kKnownKeyCount);
  // The procedure class of every key, with its number.
  const std::map<std::string, int32_t> built = {
      {"PlainAttackSkill", 1}, {"StunSpell", 27}, {"HealSpell", 30}, {"AttackSpell", 38},
      // the timed-effect spells
      {"TransSpell", 21}, {"ImmortalSpell", 23}, {"PhysicalImmortalSpell", 23}, {"ReflectDamageSpell", 24},
      {"CurseSpell", 26}, {"BlindSpell", 26}, {"SleepSpell", 27}, {"SkillSleepSpell", 27}, {"FreezeSpell", 27},
      {"SkillFreezeSpell", 27}, {"PoisonSpell", 28}, {"SkillPoisonSpell", 28}, {"BlessSpell", 32},
      {"ShieldSpell", 34}, {"ReflectSpell", 35},
      // the damage skills
      {"WindBladeSkill", 2}, {"MegaBladeSkill", 3}, {"MadSoulAttackSkill", 4}, {"QuadAttackSKill", 8},
      {"TwistStabSkill", 9}, {"BackStabSkill", 11}, {"KillerInstinctSkill", 12}, {"KickSkill", 13},
      {"SideKick2Skill", 16}, {"MagicAttackSkill", 18}, {"BloodTransferSkill", 19},
      // heal-self, drain, distant attack, Armageddon, the cures, recover, create
      {"HealSelfSpell", 20}, {"EnergyDrainSpell", 22}, {"DistantAttackSpell", 25}, {"ArmageddonSpell", 29},
      {"RemoveCurseSpell", 31}, {"RemoveFreezeSelfSpell", 31}, {"RemoveSleepSpell", 60}, {"CureBlindSpell", 60},
      {"CurePoisonSpell", 33}, {"RecoverSpell", 36}, {"CreateSpell", 37},
      // sense monster, the sneak move and the skills that cast spells
      {"SenseMonsterSkill", 10}, {"SneakMoveSkill", 14}, {"FreezeSkill", 5}, {"FreezeAttackSkill", 17},
      {"PoisonAttackSkill", 15}, {"RemoveFreezeSkill", 6}, {"PhysicalImmortalSkill", 7},
  };
  // There is one entry per key. Several keys share a type code (27 for Stun, Sleep, Freeze and
  // their skill forms), so the code names the procedure class, not the key.
  ASSERT_EQ(built.size(), std::size(expected)) << "every key has its class";
  ZA_ActionProcRegistry registry;
  for (int32_t i = 0; i < ZA_ActionProcRegistry::kKnownKeyCount; ++i) {
    EXPECT_STREQ(ZA_ActionProcRegistry::KnownKey(i), expected[i]);
    EXPECT_EQ(ZA_ActionProcRegistry::KnownKeyIndex(expected[i]), i);
    // Create returns the procedure for the key. The Get just after it must return the same
    // pointer, so nothing is built twice.
    ZA_ActionProc* proc = registry.Create(expected[i]);
    const auto it = built.find(expected[i]);
    ASSERT_NE(it, built.end()) << expected[i];
    ASSERT_NE(proc, nullptr) << expected[i];
    EXPECT_EQ(proc->TypeCode(), it->second) << expected[i];
    EXPECT_EQ(registry.Get(expected[i]), proc) << "made once";
  }
  // After all 48 keys are created, Count equals the number of keys.
  EXPECT_EQ(registry.Count(), static_cast<int32_t>(built.size()));
  EXPECT_NE(dynamic_cast<ZA_PlainAttackSkillProc*>(registry.Find("PlainAttackSkill")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_StunSpellProc*>(registry.Find("StunSpell")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_AttackSpellProc*>(registry.Find("AttackSpell")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_HealSpellProc*>(registry.Find("HealSpell")), nullptr);
  // Both out-of-range indexes give null: 48 is one past the last key, and -1 is below the first.
  EXPECT_EQ(ZA_ActionProcRegistry::KnownKey(48), nullptr);
  EXPECT_EQ(ZA_ActionProcRegistry::KnownKey(-1), nullptr);
  // The lookup matches the exact spelling only. "QuadAttackSkill" misses because the stored key is
  // "QuadAttackSKill", and a different case, a trailing space, an empty key and a bare prefix all
  // miss too.
  for (const char* miss : {"QuadAttackSkill", "plainAttackSkill", "PlainAttackSkill ", "", "Plain"})
    EXPECT_EQ(ZA_ActionProcRegistry::KnownKeyIndex(miss), -1) << miss;
}

// Runs two rounds so the second context starts from a fresh procedure table, with no procedures
// left over from the first.
TEST(ZA_ActionProcRegistry, ContextsOneAfterAnotherOutliveTheirTables) {
  for (int round = 0; round < 2; ++round) {
    ActionTestRules rules{"PlainAttackSkill", "KickSkill"};
    // Get on a registered key returns the one instance, and Find on the same key returns it too.
    ZA_ActionProc* plain = rules.rules.Procedures().Get("PlainAttackSkill");
    EXPECT_EQ(rules.rules.Procedures().Get("PlainAttackSkill"), plain);
    EXPECT_EQ(rules.rules.Procedures().Find("PlainAttackSkill"), plain);
    // Find only looks a key up and does not build one, so the misspelled key gives null.
    EXPECT_EQ(rules.rules.Procedures().Find("QuadAttackSkill"), nullptr);
    // Puts the sample skill table under bi_skill.daz for the length of the round.
    qvtest::ScopedArchive adv(GetAdvArchive(), {{"bi_skill.daz", adventure_sample::SkillTableBytes()}});
    ZA_SkillDataTable skills;
    ASSERT_TRUE(skills.LoadFromArchive(ZA_SkillDataTable::kArchiveEntry).complete);
    std::unique_ptr<ZA_Skill> skill(ZA_Skill::CreateByName("\xb1\xe2\xba\xbb\xb0\xf8\xb0\xdd"));
    ASSERT_NE(skill, nullptr);
    // Loading the table binds the row to the procedure the rules registered, not to a second copy.
    EXPECT_EQ(skill->GetData()->proc, plain);
    // The two registered, and one made on loading for each other row, whose
    // keys all differ.
    EXPECT_EQ(rules.rules.Procedures().Count(), adventure_sample::kSkillTableRows);
  }
}

// BasicAttack finds the added skill and reaches the recorded PlainAttackSkill procedure. The
// recorded owner 536870913 is the caster's id 0x20000001.
TEST(ZA_ActionProc, ThePlayersBasicAttackReachesThePlainAttackProcedure) {
  ActionTestRules rules{"PlainAttackSkill"};
  qvtest::ScopedArchive adv(GetAdvArchive(), {{"bi_skill.daz", adventure_sample::SkillTableBytes()}});
  ZA_SkillDataTable skills;
  ASSERT_TRUE(skills.LoadFromArchive(ZA_SkillDataTable::kArchiveEntry).complete);
  ProcTestWorld w;
  ASSERT_TRUE(w.caster.AddSkill(ZA_Skill::CreateByName("\xb1\xe2\xba\xbb\xb0\xf8\xb0\xdd")));
  w.caster.BasicAttack();
  EXPECT_EQ(rules.uses, ProcTestStrings{"PlainAttackSkill(536870913,\xb1\xe2\xba\xbb\xb0\xf8\xb0\xdd,5)"});
}

TEST(ZA_ActionProc, TargetSkillFlow) {
  ProcTestWorld w;
  ProcTestTargetSkill proc(&w.log);
  ZA_SkillData d(&proc, "T");
  d.name = "Swing";
  d.motion = 40;
  d.sound = 5;
  d.targetEffect = 9;
  d.targetKinds = 7;
  d.area = 2;  // around a cell
  // The delay is reported divided by 8, both here and in SelfSkillFlow: 80 gives the 10 in
  // OnActionDelay(1,3,10), and 16 gives 2.
  d.delay = 80;
  ZA_Skill skill(&d);
  skill.SetOwner(&w.caster);
  // The slot is the second number in the delay message.
  skill.SetSlot(3);
  ZA_NoActionArg none;

  // A creature by the map's corner is not around the caster: no target, and
  // only the skill's delay is reported.
  w.Put(0, 1);
  // Clearing first makes the empty check below cover only this use.
  w.packets.Clear();
  skill.Use(none);
  EXPECT_TRUE(w.log.empty());
  EXPECT_TRUE(w.packets.packets.empty());
  EXPECT_EQ(w.Messages(), ProcTestStrings{"OnActionDelay(1,3,10)"});

  // Two beside the caster, one of them not targetable: motion and sound
  // once, then each target's effect before its hit.
  TestLiving& near = w.Put(11, 10);
  // An untargetable creature at (9, 10), beside the caster. It must get neither a hit nor an
  // effect packet.
  w.Put(9, 10).SetCanBeTargeted(false);
  TestLiving& other = w.Put(10, 11);
  // Clears the earlier delay message so Messages() shows only this use.
  w.casterSees.calls.clear();
  w.packets.Clear();
  skill.Use(none);
  EXPECT_EQ(w.log, (ProcTestStrings{"hit 1>" + ProcTestId(near), "hit 1>" + ProcTestId(other)}));
  // The first two packets go once for the whole use, then there is one 0x29 for each of the two
  // targetable creatures.
  EXPECT_EQ(w.packets.Opcodes(), (std::vector<int>{0x1A, 0x19, 0x29, 0x29}));
  EXPECT_EQ(w.Messages(), ProcTestStrings{"OnActionDelay(1,3,10)"});

  // Asleep, in coma or on no map: nothing at all, the reason told.
  struct Case {
    uint32_t flags;
    bool onMap;
    size_t messages;
  };
  // Asleep and coma each give one refusal message. Off the map, the caster gets no message at all.
  const Case refusals[] = {{ZA_LivingObject::kAsleep, true, 1}, {ZA_LivingObject::kComa, true, 1}, {0, false, 0}};
  for (const Case& c : refusals) {
    // Each case gets its own world and its own recording procedure, so flags and logs do not carry
    // over between cases.
    ProcTestWorld r;
    ProcTestTargetSkill refused(&r.log);
    d.proc = &refused;
    r.Put(11, 10);
    r.caster.AddStateFlags(c.flags);
    if (!c.onMap) r.map.RemoveObject(&r.caster);
    ZA_Skill s(&d);
    s.SetOwner(&r.caster);
    s.SetSlot(3);
    s.Use(none);
    EXPECT_TRUE(r.log.empty()) << c.flags;
    EXPECT_TRUE(r.packets.packets.empty()) << c.flags;
    EXPECT_EQ(r.Messages().size(), c.messages) << c.flags;
  }
}

// A self skill has no target list: the effect goes once to the owner.
TEST(ZA_ActionProc, SelfSkillFlow) {
  ProcTestWorld w;
  ProcTestSelfSkill proc(&w.log);
  ZA_SkillData d(&proc, "S");
  d.motion = 40;
  d.sound = 5;
  d.targetEffect = 9;
  d.delay = 16;
  ZA_Skill skill(&d);
  skill.SetOwner(&w.caster);
  // Slot 0 with delay 16 reports OnActionDelay(1,0,2).
  skill.SetSlot(0);
  ZA_NoActionArg none;
  skill.Use(none);
  EXPECT_EQ(w.log, ProcTestStrings{"self 1"});
  EXPECT_EQ(w.packets.Opcodes(), (std::vector<int>{0x1A, 0x19, 0x29}));
  EXPECT_EQ(w.Messages(), ProcTestStrings{"OnActionDelay(1,0,2)"});
  // No effect picture when the effect did not take; no delay without a slot.
  proc.shows = false;
  // A slot of -1 sends no delay message.
  skill.SetSlot(-1);
  w.packets.Clear();
  w.casterSees.calls.clear();
  skill.Use(none);
  // With shows false, the trailing 0x29 effect packet is dropped.
  EXPECT_EQ(w.packets.Opcodes(), (std::vector<int>{0x1A, 0x19}));
  EXPECT_TRUE(w.Messages().empty());
  // An owner that cannot be targeted does nothing.
  w.caster.SetCanBeTargeted(false);
  w.packets.Clear();
  skill.Use(none);
  // The log still holds only the two earlier entries, so ApplyToSelf was not called for the
  // untargetable owner.
  EXPECT_EQ(w.log.size(), 2u);
  EXPECT_TRUE(w.packets.packets.empty());
}

// Covers a self spell: mana, packets, the cast message and the scripts' spelled event, then the
// refusals.
TEST(ZA_ActionProc, SelfSpellFlow) {
  ProcTestWorld w;
  ProcTestSelfSpell proc(&w.log);
  ZA_SpellData d(&proc, "H");
  d.name = "Fire";
  d.motion = 40;
  d.sound = 5;
  d.targetEffect = 9;
  d.manaCost = 20;
  ZA_Spell spell(&d);
  spell.SetOwner(&w.caster);
  ZA_NoActionArg none;
  spell.Use(none);
  EXPECT_EQ(w.log, ProcTestStrings{"self 1 paid 20"});
  // The caster started with 50 mana, so a cost of 20 leaves 30.
  EXPECT_EQ(w.caster.GetMP(), 30);
  // For a self spell the effect packet comes second, before the other single packet. A self skill
  // sends it last.
  EXPECT_EQ(w.packets.Opcodes(), (std::vector<int>{0x1A, 0x29, 0x19}));
  EXPECT_EQ(w.Messages(), ProcTestStrings{kProcTestCastFire});
  ASSERT_EQ(w.server.script.posted.size(), 1u);
  EXPECT_EQ(w.server.script.posted[0].kind, ZA_SCRIPT_EVENT::kSpelled);
  // For a self spell, the event's target is the caster itself.
  EXPECT_EQ(w.server.script.posted[0].spellTargetId, w.caster.GetId());
  EXPECT_EQ(w.server.script.posted[0].spellName, "Fire");

  // An effect that did not take: the pictures, the mana spent, no message.
  proc.outcome = 0;
  w.packets.Clear();
  w.casterSees.calls.clear();
  spell.Use(none);
  // The mana is still charged when the effect did not take: 30 - 20 = 10.
  EXPECT_EQ(w.caster.GetMP(), 10);
  EXPECT_EQ(w.packets.Opcodes(), (std::vector<int>{0x1A, 0x29, 0x19}));
  EXPECT_TRUE(w.Messages().empty());
  // Too little mana.
  w.packets.Clear();
  // 10 mana is below the cost of 20, so the no-mana message is sent with no packets and no new
  // event.
  spell.Use(none);
  EXPECT_EQ(w.Messages(), ProcTestStrings{kProcTestNoMana});
  EXPECT_TRUE(w.packets.packets.empty());
  EXPECT_EQ(w.server.script.posted.size(), 1u);

  // Asleep: refused, unless the procedure lets a sleeper cast; in coma always.
  w.caster.SetMP(50);
  proc.outcome = 1;
  w.caster.AddStateFlags(ZA_LivingObject::kAsleep);
  w.log.clear();
  spell.Use(none);
  EXPECT_TRUE(w.log.empty());
  proc.wakes = true;
  spell.Use(none);
  EXPECT_EQ(w.log.size(), 1u);
  // A coma still refuses, since wakes clears only kAsleep.
  w.caster.AddStateFlags(ZA_LivingObject::kComa);
  spell.Use(none);
  EXPECT_EQ(w.log.size(), 1u);
}

TEST(ZA_ActionProc, TargetSpellShapes) {
  ProcTestWorld w;
  ProcTestTargetSpell proc(&w.log);
  ZA_SpellData d(&proc, "F");
  d.name = "Fire";
  d.motion = 40;
  d.sound = 5;
  d.targetEffect = 9;
  d.manaCost = 5;
  d.targetKinds = 7;
  // Area 0 is the single cell ahead of the caster, (10, 11), where ahead stands.
  d.area = 0;
  d.argKind = 2;
  ZA_Spell spell(&d);
  spell.SetOwner(&w.caster);
  TestLiving& ahead = w.Put(10, 11);
  // Out of any area around the caster; it is reached only by aiming at its id.
  TestLiving& far = w.Put(15, 15);
  // Builds a target argument holding an object's id and its current position.
  auto aim = [](const ZA_LivingObject& at) {
    auto arg = std::make_unique<ZA_TargetActionArg>();
    arg->SetTarget(at.GetId(), at.GetX(), at.GetY());
    return arg;
  };

  // One target: mana per cast, the target told who casts, the scripts told.
  spell.Use(*aim(far));
  spell.Use(*aim(far));
  // Each cast charges 5, so two casts take the caster from 50 to 40.
  EXPECT_EQ(w.log, (ProcTestStrings{"Fire 1>" + ProcTestId(far) + " paid 5", "Fire 1>" + ProcTestId(far) + " paid 5"}));
  EXPECT_EQ(w.caster.GetMP(), 40);
  EXPECT_EQ(w.packets.Opcodes(), (std::vector<int>{0x1A, 0x19, 0x29, 0x1A, 0x19, 0x29}));
  EXPECT_EQ(w.Messages(), (ProcTestStrings{kProcTestCastFire, kProcTestCastFire}));
  // One message to the target per cast.
  ASSERT_EQ(w.creatureSees.calls.size(), 2u);
  EXPECT_EQ(w.creatureSees.calls[0],
            "OnMessage(3,caster(\xc0\xcc/\xb0\xa1) Fire\xc0\xbb(\xb8\xa6) \xb0\xcc\xb4\xcf\xb4\xd9.)");
  EXPECT_EQ(w.server.script.posted.size(), 2u);

  // A class the spell does not take, or an untargetable object: nothing, free.
  far.SetTargetClass(1);
  d.targetKinds = 4;
  w.log.clear();
  w.packets.Clear();
  spell.Use(*aim(far));
  far.SetTargetClass(7);
  d.targetKinds = 7;
  // An untargetable object is refused the same way, and its mana stays 40.
  far.SetCanBeTargeted(false);
  spell.Use(*aim(far));
  far.SetCanBeTargeted(true);
  EXPECT_TRUE(w.log.empty());
  EXPECT_TRUE(w.packets.packets.empty());
  EXPECT_EQ(w.caster.GetMP(), 40);

  // An id not on the map: the area around the caster (area 0: the cell
  // ahead), paid first.
  TestLiving gone(0x20000099, "gone");
  w.casterSees.calls.clear();
  // With the id missing, the spell falls back to its area around the caster, the cell ahead, and
  // charges 40 - 5 = 35.
  spell.Use(*aim(gone));
  EXPECT_EQ(w.log, ProcTestStrings{"Fire 1>" + ProcTestId(ahead) + " paid 5"});
  EXPECT_EQ(w.caster.GetMP(), 35);

  // Turned back: the effect on the caster, the caster's event, no message to
  // the target; no effect: only the caster's own cast line is missing.
  proc.outcome = 2;
  w.log.clear();
  w.packets.Clear();
  w.casterSees.calls.clear();
  w.creatureSees.calls.clear();
  w.server.script.posted.clear();
  spell.Use(*aim(far));
  EXPECT_EQ(w.packets.Opcodes(), (std::vector<int>{0x1A, 0x19, 0x29}));
  EXPECT_EQ(w.packets.Hex(2).substr(0, 27), "29 20 00 00 01 00 00 00 00 ");
  EXPECT_EQ(w.Messages(), ProcTestStrings{kProcTestCastFire});
  EXPECT_TRUE(w.creatureSees.calls.empty());
  ASSERT_EQ(w.server.script.posted.size(), 1u);
  EXPECT_EQ(w.server.script.posted[0].spellTargetId, w.caster.GetId());
  proc.outcome = 0;
  w.casterSees.calls.clear();
  // With no effect, the cast line is missing but the mana is spent: 35 - 5 = 30 for the
  // turned-back cast, then 25.
  spell.Use(*aim(far));
  EXPECT_TRUE(w.Messages().empty());
  EXPECT_EQ(w.caster.GetMP(), 25);
}

TEST(ZA_ActionProc, TargetSpellOverAnArea) {
  ProcTestWorld w;
  ProcTestTargetSpell proc(&w.log);
  ZA_SpellData d(&proc, "F");
  d.name = "Fire";
  d.motion = 40;
  d.sound = 5;
  d.targetEffect = 9;
  d.manaCost = 5;
  d.targetKinds = 7;
  // Here areaSize is set directly, unlike a text row, where "12/2" gives 4.
  d.area = 12;
  d.areaSize = 2;
  ZA_Spell spell(&d);
  spell.SetOwner(&w.caster);
  ZA_NoActionArg none;

  // Around the caster: mana once, the cast line once, each target reported;
  // the untargetable and the far one passed over.
  TestLiving& a = w.Put(11, 10);
  w.Put(10, 11).SetCanBeTargeted(false);
  TestLiving& b = w.Put(9, 9);
  w.Put(0, 0);
  w.packets.Clear();
  spell.Use(none);
  // An area cast is paid once, 50 - 5 = 45, however many targets it hits.
  EXPECT_EQ(w.caster.GetMP(), 45);
  EXPECT_EQ(w.log.size(), 2u);
  EXPECT_EQ(w.Messages(), ProcTestStrings{kProcTestCastFire});
  EXPECT_EQ(w.packets.Opcodes(), (std::vector<int>{0x1A, 0x19, 0x29, 0x29}));
  // The scripts get one event per target, two here.
  EXPECT_EQ(w.server.script.posted.size(), 2u);
  (void)a;
  (void)b;

  // Aimed at a cell: the area is there; paid even when nobody stands in it.
  ZA_TargetActionArg cell;
  // Id 0 aims at the cell (18, 18). Nobody stands within the area there, yet the cast still costs
  // 5, leaving 40.
  cell.SetTarget(0, 18, 18);
  w.log.clear();
  w.packets.Clear();
  spell.Use(cell);
  EXPECT_TRUE(w.log.empty());
  EXPECT_TRUE(w.packets.packets.empty());
  EXPECT_EQ(w.caster.GetMP(), 40);
  // The area around (1, 1) reaches the creature at (0, 0).
  cell.SetTarget(0, 1, 1);
  spell.Use(cell);
  EXPECT_EQ(w.log.size(), 1u);
}

TEST(ZA_ActionProc, SpentManaSurvivesANestedUseOfTheSameProcedure) {
  ProcTestWorld w;
  ProcTestTargetSpell proc(&w.log);
  ZA_SpellData outer(&proc, "F");
  outer.name = "Fire";
  outer.manaCost = 5;
  outer.targetKinds = 7;
  outer.argKind = 2;
  ZA_SpellData inner(&proc, "F");
  inner.name = "Ice";
  inner.manaCost = 7;
  inner.targetKinds = 7;
  inner.argKind = 2;
  // (12, 10) is two cells from the caster, so only aiming at the id reaches it.
  TestLiving& target = w.Put(12, 10);
  // Gives the target the 30 mana it needs to pay the inner spell's cost of 7.
  target.Fill(100, 30);
  // The target casts back at the caster inside the caster's spell.
  proc.inner = [&](ZA_LivingObject& owner, ZA_LivingObject& at) {
    ZA_Spell back(&inner);
    back.SetOwner(&at);
    ZA_TargetActionArg arg;
    arg.SetTarget(owner.GetId(), owner.GetX(), owner.GetY());
    back.Use(arg);
  };
  ZA_Spell spell(&outer);
  spell.SetOwner(&w.caster);
  ZA_TargetActionArg arg;
  arg.SetTarget(target.GetId(), 12, 10);
  spell.Use(arg);
  // The inner cast logs first. The outer line still reads "paid 5", so the nested use on the same
  // procedure object did not overwrite the outer use's spent mana.
  EXPECT_EQ(w.log,
            (ProcTestStrings{"Ice " + ProcTestId(target) + ">1 paid 7", "Fire 1>" + ProcTestId(target) + " paid 5"}));
}

TEST(ZA_ActionProc, TheSpelledEventReachesAWaitingScript) {
  ProcTestWorld w;
  ProcTestSelfSpell proc(&w.log);
  ZA_SpellData d(&proc, "H");
  d.name = "Fire";
  ZA_Spell spell(&d);
  // The caster has the id the recording engine gives the script's orc.
  spell.SetOwner(&w.caster);
  ScriptHarness h;
  // The script makes an orc, waits for "Fire" to be spelled at it, and then plays music.
  h.Run("CreateCreature 0 1 1 N \"orc\"\nWaitSpelled \"orc\" 0 0 \"Fire\" {\n  PlayMusic 0 2\n}\n");
  // Two ticks let the script reach its wait before the event is posted.
  h.Ticks(2);
  ZA_NoActionArg none;
  spell.Use(none);
  ASSERT_EQ(w.server.script.posted.size(), 1u);
  // The fake server only collects events, so the test hands the recorded event to the harness
  // itself.
  h.Post(w.server.script.posted.front());
  EXPECT_EQ(h.Transcript(), (ProcTestStrings{"1:CreateCreature(1,1,0,orc)", "1:PlayMusic(2)"}));
}

namespace {

// Makes spells for one use from a declared definition.
class ProcTestSpellMaker : public ZA_ActionCreator {
 public:
  // Installs itself as the action creator for the test's length and keeps the one it replaced.
  ProcTestSpellMaker() : previous_(ZA_ActionCreator::Set(this)) {}
  // Puts the previous creator back, so other tests do not reach a destroyed maker.
  ~ProcTestSpellMaker() override { ZA_ActionCreator::Set(previous_); }
  ZA_Skill* CreateSkill(std::string_view) override { return nullptr; }
  ZA_Spell* CreateSpell(std::string_view) override { return nullptr; }
  // Makes a new spell over data only for the matching procedure key; any other key gives null.
  ZA_Spell* CreateSpellByProcName(std::string_view key) override {
    return key == data.procKey ? new ZA_Spell(&data) : nullptr;
  }
  ZA_SpellData data;

 private:
  ZA_ActionCreator* previous_;
};

}  // namespace

TEST(ZA_ActionProc, TransientSpellsAreMadeUsedAndFreed) {
  ProcTestWorld w;
  ProcTestTargetSpell proc(&w.log);
  ProcTestSpellMaker maker;
  maker.data.proc = &proc;
  maker.data.procKey = "StunSpell";
  maker.data.name = "Stun";
  maker.data.targetKinds = 7;
  maker.data.argKind = 2;
  maker.data.manaCost = 3;
  TestLiving& target = w.Put(14, 10);
  // "SleepSpell" does not match the maker's key, so nothing is cast and no mana is charged.
  ZA_CastTransientSpell("SleepSpell", w.caster, target);
  EXPECT_TRUE(w.log.empty());
  ZA_CastTransientSpell("StunSpell", w.caster, target);
  EXPECT_EQ(w.log, ProcTestStrings{"Stun 1>" + ProcTestId(target) + " paid 3"});
  // The one transient cast charges its cost of 3: 50 - 3 = 47.
  EXPECT_EQ(w.caster.GetMP(), 47);
}

TEST(ZA_ActionProc, ALongSpellNameIsCutOnACharacterBoundary) {
  ProcTestWorld w;
  ProcTestSelfSpell proc(&w.log);
  ZA_SpellData d(&proc, "H");
  // "가" 40000 times: 80000 bytes, more than a message carries.
  for (int i = 0; i < 40000; ++i) d.name += "\xb0\xa1";
  ZA_Spell spell(&d);
  spell.SetOwner(&w.caster);
  ZA_NoActionArg none;
  spell.Use(none);
  // The caster is told two things: the mana change, then the cast message.
  ASSERT_EQ(w.casterSees.calls.size(), 2u);  // the mana, then the message
  const std::string& text = w.casterSees.calls[1];
  const std::string prefix = "OnMessage(1,";
  ASSERT_EQ(text.rfind(prefix, 0), 0u);
  // The message keeps 65534 bytes of text, 32767 whole two-byte characters, so it never ends on
  // half a character.
  EXPECT_EQ(text.size() - prefix.size() - 1, 65534u);
  EXPECT_EQ(text.substr(text.size() - 3), "\xb0\xa1)");
}
