// The standard timed effects on a living object driven by its world tick:
// time levels, what ends each one, the flags and armour they set, poison,
// coma, the periodic picture, fixed slots and the regeneration beside them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_Spelled_Standard.h"
#include "support/FakeObserver.h"
#include "support/FakeServerServices.h"
#include "support/PacketCapture.h"
#include "support/TestLiving.h"
#include "support/WorldTime.h"

namespace {

using StandardStrings = std::vector<std::string>;
using StdL = ZA_LivingObject;

constexpr uint32_t kStandardOwnerId = 0x20000001;

// The object starts at 200 HP and 100 MP, reports to observer and keeps its built-in regeneration
// unless a test removes it; time, server and packets let the tests pump deferred work, count
// posted scripts and read sent packets.
struct StandardSpelledWorld : testing::Test {
  StandardSpelledWorld() {
    obj.Fill(200, 100);
    obj.SetObserver(&observer);
  }
  // n world ticks of the object.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) obj.WorldTick();
  }
  WorldTime time;
  FakeServerServices server;
  PacketCapture packets;
  FakeObserver observer;
  TestLiving obj{kStandardOwnerId};
};

// Makes one of the fourteen effects with a value, a duration and a period,
// without a picture.
using StandardMaker = std::function<ZA_Spelled*(int32_t value, int32_t duration, int32_t period)>;

// The kind passed in is the number the observer's OnSpelled reports carry, not the effect's code:
// GetCode returns the class's own code, such as 133 for poison.
template <class T>
StandardMaker StandardMake(uint16_t kind) {
  return [kind](int32_t value, int32_t duration, int32_t period) -> ZA_Spelled* {
    return new T("\xb5\xb6", kind, duration, period, value, 0, 0);
  };
}

// Keeps, for each OnSpelled call of this kind, the text between the comma after the kind and the
// closing parenthesis, which is the reported level.
std::vector<std::string> StandardSpelledReports(const FakeObserver& seen, uint16_t kind) {
  const std::string head = "OnSpelled(" + std::to_string(kind) + ",";
  std::vector<std::string> out;
  for (const std::string& c : seen.calls)
    if (c.rfind(head, 0) == 0) out.push_back(c.substr(head.size(), c.size() - head.size() - 1));
  return out;
}

}  // namespace

TEST_F(StandardSpelledWorld, TimeLevelsAsThePlayerSeesThem) {
  // Each standard effect goes to its own fixed slot: 13 for the shield, 4 for the blind.
  ASSERT_EQ(obj.AddSpelled(new ZA_ShieldSpelled("shield", 70, 100, 1, 0, 0, 0)), 13);
  ASSERT_EQ(obj.AddSpelled(new ZA_BlindSpelled("blind", 71, 0, 1, 0, 0, 0)), 4);
  std::vector<std::string> shield;
  for (int tick = 1; tick <= 200; ++tick) {
    observer.calls.clear();
    obj.WorldTick();
    for (const std::string& level : StandardSpelledReports(observer, 70))
      shield.push_back(std::to_string(tick) + ":" + level);
  }
  EXPECT_EQ(shield, (StandardStrings{"1:6", "17:5", "34:4", "51:3", "67:2", "84:1", "100:0"}))
      << "removed on tick 101 with no second report";
  EXPECT_EQ(obj.GetSpelled(13), nullptr);
  ASSERT_NE(obj.GetSpelled(4), nullptr) << "duration 0 never ends";
  EXPECT_EQ(obj.GetSpelled(4)->GetTimeLevel(), 6);
  // With the shield gone only the blind's flag remains, as its duration of 0 did not end within
  // 200 ticks.
  EXPECT_EQ(obj.GetStateFlags(), StdL::kBlind);
}

TEST_F(StandardSpelledWorld, PeriodsOfZeroOrLessActEveryTick) {
  for (int32_t period : {1, 0, -3}) {
    SCOPED_TRACE(period);
    TestLiving o(0x20000002);
    o.Fill(100);
    ASSERT_EQ(o.AddSpelled(new ZA_PoisonSpelled("poison", 80, 50, period, 0, 0, 0)), 1);
    std::vector<int32_t> hp;
    for (int i = 0; i < 3; ++i) {
      o.WorldTick();
      hp.push_back(o.GetHP());
    }
    // Each tick takes 2 from a full 100, the same for a period of 1, 0 or -3.
    EXPECT_EQ(hp, (std::vector<int32_t>{98, 96, 94}));
  }
}

// Every effect against every event: a hit of 0, a hit above 0, a cure of its
// code with the power of its value (1), with power 2, and a cure of another
// code. 'k' keeps it, 'e' ends it.
TEST_F(StandardSpelledWorld, WhatEndsEachEffectAndWhatItSets) {
  struct Row {
    const char* name;
    StandardMaker make;
    int32_t code, slot;
    uint32_t flags;
    int32_t armour;
    const char* ends;
  };
  // Columns: the maker, the code GetCode must return, the slot AddSpelled picks, the flags and
  // armour adjustment while the effect stands, and the five outcomes. With value 1 the curse adds
  // 1 to armour and the bless takes 1 off. No effect ends on a hit of 0; sleep ends on a hit above
  // 0 and on a cure of power 1 but not 2; curse and bless need power 1; poison, blind, freeze and
  // stun end on power 1 or 2; the rest end on none of the five events.
  const std::vector<Row> rows = {
      {"poison", StandardMake<ZA_PoisonSpelled>(1), 133, 1, StdL::kPoisoned, 0, "kkeek"},
      {"curse", StandardMake<ZA_CurseSpelled>(2), 150, 2, StdL::kCursed, 1, "kkekk"},
      {"bless", StandardMake<ZA_BlessSpelled>(3), 168, 3, StdL::kBlessed, -1, "kkekk"},
      {"blind", StandardMake<ZA_BlindSpelled>(4), 185, 4, StdL::kBlind, 0, "kkeek"},
      {"sleep", StandardMake<ZA_SleepSpelled>(5), 202, 5, StdL::kAsleep, 0, "keekk"},
      {"freeze", StandardMake<ZA_FreezeSpelled>(6), 219, 6, StdL::kFrozen, 0, "kkeek"},
      {"stun", StandardMake<ZA_StunSpelled>(7), 237, 7, StdL::kComa, 0, "kkeek"},
      {"trans", StandardMake<ZA_TransSpelled>(8), 255, 8, StdL::kHidden, 0, "kkkkk"},
      {"immortal", StandardMake<ZA_ImmortalSpelled>(9), 272, 9, 0x03, 0, "kkkkk"},
      {"physical immortal", StandardMake<ZA_PhysicalImmortalSpelled>(10), 290, 10, 0x01, 0, "kkkkk"},
      {"reflect damage", StandardMake<ZA_ReflectDamageSpelled>(11), 308, 11, StdL::kReflectDamage, 0, "kkkkk"},
      {"reflect", StandardMake<ZA_ReflectSpelled>(12), 327, 12, StdL::kReflectSpell, 0, "kkkkk"},
      {"shield", StandardMake<ZA_ShieldSpelled>(13), 346, 13, StdL::kShielded, 0, "kkkkk"},
      {"regeneration", [](int32_t, int32_t, int32_t) -> ZA_Spelled* { return new ZA_FDRegenerationSpelled(80, 10); },
       103, 0, 0, 0, "kkkkk"},
  };
  for (const Row& r : rows) {
    for (int e = 0; e < 5; ++e) {
      SCOPED_TRACE(std::string(r.name) + " event " + std::to_string(e));
      TestLiving o(0x20000003);
      o.Fill(200, 50);
      // With the object's own regeneration gone, the regeneration row, which has no fixed slot,
      // takes the first free slot, 0.
      o.RemoveSpelled(ZA_LivingObject::kRegenerationSlot);
      ZA_Spelled* effect = r.make(1, 100, 10);
      ASSERT_EQ(effect->GetCode(), r.code);
      ASSERT_EQ(o.AddSpelled(effect), r.slot);
      EXPECT_EQ(o.GetStateFlags(), r.flags);
      EXPECT_EQ(o.GetArmourAdjustment(), r.armour);
      // Events 0 and 1 go through TakeDamage with no attacker and damage 0 or 1; events 2 to 4
      // reach the effects directly through NotifySpelled.
      switch (e) {
        case 0: o.TakeDamage(nullptr, 0, 0, false); break;
        case 1: o.TakeDamage(nullptr, 1, 0, false); break;
        case 2: o.NotifySpelled(ZA_SpelledEvent::MakeCure(r.code, 1)); break;
        case 3: o.NotifySpelled(ZA_SpelledEvent::MakeCure(r.code, 2)); break;
        default: o.NotifySpelled(ZA_SpelledEvent::MakeCure(r.code + 1, 1)); break;
      }
      const bool kept = r.ends[e] == 'k';
      // An ended effect must also take its flags and armour adjustment with it, leaving 0 for
      // both.
      EXPECT_EQ(o.GetSpelled(r.slot), kept ? effect : nullptr);
      EXPECT_EQ(o.GetStateFlags(), kept ? r.flags : 0u);
      EXPECT_EQ(o.GetArmourAdjustment(), kept ? r.armour : 0);
    }
  }
}

TEST_F(StandardSpelledWorld, SleepAndCurseNeedTheirPower) {
  struct Case {
    const char* what;
    ZA_Spelled* effect;
    std::vector<ZA_SpelledEvent> kept;
    ZA_SpelledEvent ends;
  };
  const ZA_SpelledEvent hit = ZA_SpelledEvent::MakeHit();
  // HandleEvent returns true to keep the effect: a light sleep survives a cure of power 2 but not
  // a hit, a deep sleep of 2 survives hits, a cure of power 1 and a freeze cure but not a sleep
  // cure of 2, and a curse of 5 survives cures of 4 and 6 and ends on 5.
  const std::vector<Case> cases = {
      {"light sleep", new ZA_SleepSpelled("s", 1, 100, 10, 1, 0, 0), {ZA_SpelledEvent::MakeCure(202, 2)}, hit},
      {"deep sleep",
       new ZA_SleepSpelled("s", 1, 100, 10, 2, 0, 0),
       {hit, hit, ZA_SpelledEvent::MakeCure(202, 1), ZA_SpelledEvent::MakeCure(219, 2)},
       ZA_SpelledEvent::MakeCure(202, 2)},
      {"curse 5",
       new ZA_CurseSpelled("c", 1, 100, 10, 5, 0, 0),
       {hit, ZA_SpelledEvent::MakeCure(150, 4), ZA_SpelledEvent::MakeCure(150, 6)},
       ZA_SpelledEvent::MakeCure(150, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases hold raw pointers; wrapping each one here deletes it after its checks.
    std::unique_ptr<ZA_Spelled> effect(c.effect);
    for (const ZA_SpelledEvent& event : c.kept) EXPECT_TRUE(effect->HandleEvent(event));
    EXPECT_FALSE(effect->HandleEvent(c.ends));
  }
  // Curse adds, bless subtracts; both from 0 at every rebuild.
  obj.log.clear();
  ASSERT_EQ(obj.AddSpelled(new ZA_CurseSpelled("c", 1, 100, 10, 5, 0, 0)), 2);
  EXPECT_EQ(obj.GetArmourAdjustment(), 5);
  ASSERT_EQ(obj.AddSpelled(new ZA_BlessSpelled("b", 2, 100, 10, 3, 0, 0)), 3);
  EXPECT_EQ(obj.GetArmourAdjustment(), 2);
  obj.NotifySpelled(ZA_SpelledEvent::MakeCure(150, 4));
  EXPECT_EQ(obj.GetArmourAdjustment(), 2);
  obj.NotifySpelled(ZA_SpelledEvent::MakeCure(150, 5));
  // With the curse of 5 gone only the bless of 3 is left: 0 - 3 = -3.
  EXPECT_EQ(obj.GetArmourAdjustment(), -3);
  EXPECT_EQ(obj.GetStateFlags(), StdL::kBlessed);
  EXPECT_EQ(obj.log, (StandardStrings{"RecalcArmour", "RecalcArmour", "RecalcArmour"}));
  // A value at the end of the range saturates instead of wrapping (slot 0
  // first, then the bless of 3 in slot 3).
  ASSERT_EQ(obj.AddSpelled(new ZA_BlessSpelled("b", 2, 100, 10, INT32_MIN, 0, 0)), 0);
  // 0 minus INT32_MIN would be INT32_MAX + 1 and is held at INT32_MAX; the bless in slot 3 then
  // brings it to INT32_MAX - 3.
  EXPECT_EQ(obj.GetArmourAdjustment(), INT32_MAX - 3);
}

TEST_F(StandardSpelledWorld, PoisonBelowFiftyHPOnlyShowsTheBar) {
  obj.Fill(49);
  // Duration 0 keeps it going; period 8 puts its first act on tick 8.
  ASSERT_EQ(obj.AddSpelled(new ZA_PoisonSpelled("poison", 80, 0, 8, 0, 0, 0)), 1);
  Ticks(7);
  EXPECT_TRUE(packets.packets.empty());
  observer.calls.clear();
  Ticks(1);
  EXPECT_EQ(obj.GetHP(), 49);
  // Two packets still go out on the eighth tick though HP stays at 49.
  EXPECT_EQ(packets.Hexes(), (StandardStrings{"13 20 00 00 01 00 64 ff", "13 20 00 00 01 00 64 00"}));
  EXPECT_EQ(observer.calls, (StandardStrings{"OnStatus(2)"})) << "no hit event";
}

TEST_F(StandardSpelledWorld, PoisonHurtsEveryEightTicksAndWakesALightSleep) {
  obj.Fill(100);
  ASSERT_EQ(obj.AddSpelled(new ZA_PoisonSpelled("poison", 80, 40, 8, 0, 0, 0)), 1);
  // The sleep's fixed slot is 5, so the second sleep finds it taken and goes to slot 0.
  ASSERT_EQ(obj.AddSpelled(new ZA_SleepSpelled("sleep", 81, 40, 10, 1, 0, 0)), 5);
  // A sleeper above the poison, in a slot the tick has already passed.
  ASSERT_EQ(obj.AddSpelled(new ZA_SleepSpelled("sleep", 82, 40, 10, 1, 0, 0)), 0);
  Ticks(7);
  EXPECT_EQ(obj.GetHP(), 100);
  EXPECT_EQ(obj.GetStateFlags(), StdL::kPoisoned | StdL::kAsleep);
  observer.calls.clear();
  // On tick 8 the poison's hit wakes both light sleeps, the one in slot 0 as well as the one after
  // the poison, and each reports level 0 as it ends, while the poison itself stays.
  Ticks(1);
  EXPECT_EQ(obj.GetHP(), 98);
  EXPECT_EQ(obj.GetSpelled(0), nullptr);
  EXPECT_EQ(obj.GetSpelled(5), nullptr);
  EXPECT_EQ(obj.GetStateFlags(), StdL::kPoisoned);
  EXPECT_EQ(StandardSpelledReports(observer, 81), StandardStrings{"0"});
  EXPECT_EQ(StandardSpelledReports(observer, 82), StandardStrings{"0"});
  Ticks(8);
  // The next hurt comes on tick 16, 2 more.
  EXPECT_EQ(obj.GetHP(), 96);
}

TEST_F(StandardSpelledWorld, PictureEveryTenTicksWhereverTheObjectIs) {
  // Duration 29: the last picture comes on tick 30, the one that removes it.
  // The object is on no map: the picture goes out all the same.
  ASSERT_EQ(obj.AddSpelled(new ZA_PoisonSpelled("poison", 90, 29, 8, 1, 0x20000777, 0x0123)), 1);
  std::vector<std::string> pictures;
  for (int tick = 1; tick <= 40; ++tick) {
    packets.Clear();
    obj.WorldTick();
    for (const std::string& hex : packets.Hexes())
      if (hex.rfind("29", 0) == 0) pictures.push_back(std::to_string(tick) + ": " + hex);
  }
  const std::string picture = "29 20 00 07 77 00 00 00 00 01 23 00 00 00 64";
  EXPECT_EQ(pictures, (StandardStrings{"10: " + picture, "20: " + picture, "30: " + picture}));
  EXPECT_EQ(obj.GetSpelled(1), nullptr);
}

TEST_F(StandardSpelledWorld, ComaDrainsAndEndsInDeathUnlessCured) {
  struct Case {
    const char* what;
    int32_t duration;
    int cureAt;  // 0: never
    int endsOn;
    int32_t mp;
    bool dies;
  };
  // endsOn is the first tick after which slot 7 is empty. Duration 100 ends on tick 100 itself
  // after nine drains, duration 95 lasts until tick 96, and both leave 100 - 9 × 5 = 55 MP. The
  // cure at tick 50 is sent before that tick's WorldTick, so only the drains on 10 to 40 happen:
  // 80 MP.
  const std::vector<Case> cases = {
      {"runs out on a period end", 100, 0, 100, 55, true},
      {"runs out between period ends", 95, 0, 96, 55, true},
      {"cured", 100, 50, 50, 80, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeObserver seen;
    TestLiving o(0x20000004);
    o.Fill(200, 100);
    o.SetObserver(&seen);
    o.RemoveSpelled(ZA_LivingObject::kRegenerationSlot);
    server.script.posted.clear();
    ASSERT_EQ(o.AddSpelled(new ZA_StunSpelled("coma", 95, c.duration, 10, 0, 0, 0)), 7);
    std::vector<int32_t> drained;
    int endedOn = 0;
    for (int tick = 1; tick <= 120 && !endedOn; ++tick) {
      const int32_t mp = o.GetMP();
      if (tick == c.cureAt) o.NotifySpelled(ZA_SpelledEvent::MakeCure(237, 3));
      o.WorldTick();
      if (o.GetMP() != mp) drained.push_back(tick);
      if (!o.GetSpelled(7)) endedOn = tick;
      EXPECT_TRUE(o.log.empty()) << "nothing dies inside the tick";
    }
    EXPECT_EQ(endedOn, c.endsOn);
    EXPECT_EQ(o.GetMP(), c.mp);
    if (c.cureAt == 0) {
      EXPECT_EQ(drained, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
    }
    EXPECT_EQ(o.GetStateFlags(), 0u);
    // Death is deferred: SetDead, Die and the one posted script appear only once the world time is
    // pumped, never during WorldTick.
    time.Pump(0);
    time.Pump(1000);
    EXPECT_EQ(o.log, (c.dies ? StandardStrings{"SetDead", "Die"} : StandardStrings{}));
    EXPECT_EQ(server.script.posted.size(), c.dies ? 1u : 0u);
    EXPECT_EQ(o.IsDead(), c.dies);
  }
}

TEST_F(StandardSpelledWorld, AnUnlimitedComaOnlyDrains) {
  // Duration 0 does not run out, so pumping the world time afterwards still brings no death.
  ASSERT_EQ(obj.AddSpelled(new ZA_StunSpelled("coma", 95, 0, 10, 0, 0, 0)), 7);
  obj.RemoveSpelled(ZA_LivingObject::kRegenerationSlot);
  Ticks(200);
  time.Pump(1000);
  EXPECT_NE(obj.GetSpelled(7), nullptr);
  EXPECT_EQ(obj.GetMP(), 0) << "twenty drains of 5 from 100";
  EXPECT_TRUE(obj.log.empty());
}

TEST_F(StandardSpelledWorld, FixedSlotsAndAFullObject) {
  EXPECT_EQ(obj.AddSpelled(new ZA_PoisonSpelled("p", 80, 100, 8, 0, 0, 0)), 1);
  EXPECT_EQ(obj.AddSpelled(new ZA_PoisonSpelled("p", 80, 100, 8, 0, 0, 0)), 0) << "first free when 1 is taken";
  EXPECT_EQ(obj.AddSpelled(new ZA_CurseSpelled("c", 81, 100, 8, 1, 0, 0)), 2);
  EXPECT_EQ(obj.AddSpelled(new ZA_PoisonSpelled("p", 80, 100, 8, 0, 0, 0)), 3);
  // The first shield takes its own slot 13, the others fill the gaps.
  std::vector<int32_t> shields;
  // Four earlier effects and these eleven shields fill 15 slots; with the object's own
  // regeneration already holding one, all of 0 to 15 are taken.
  for (int i = 0; i < 11; ++i) shields.push_back(obj.AddSpelled(new ZA_ShieldSpelled("s", 82, 100, 8, 0, 0, 0)));
  EXPECT_EQ(shields, (std::vector<int32_t>{13, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}));
  for (int32_t slot = 0; slot < 16; ++slot) ASSERT_NE(obj.GetSpelled(slot), nullptr) << slot;
  // The creator keeps and deletes what the full object refuses.
  std::unique_ptr<ZA_Spelled> refused(new ZA_PoisonSpelled("p", 80, 100, 8, 0, 0, 0));
  EXPECT_EQ(obj.AddSpelled(refused.get()), -1);
  // Every added effect has duration 100 and is gone after tick 101; slot 15 is left out of the
  // check.
  Ticks(101);
  for (int32_t slot = 0; slot < 15; ++slot) EXPECT_EQ(obj.GetSpelled(slot), nullptr) << slot;
}

TEST_F(StandardSpelledWorld, RegenerationBesideARealComa) {
  struct Case {
    const char* what;
    bool coma;
    int32_t hp, mp;
  };
  // The built-in regeneration acts on tick 80: awake, HP 100 and MP 20 gain a tenth of the maxima
  // 200 and 50, reaching 120 and 25; in coma HP gains nothing and MP, after eight drains of 2,
  // ends at 4.
  for (const Case& c : {Case{"awake", false, 120, 25}, Case{"in coma", true, 100, 4}}) {
    SCOPED_TRACE(c.what);
    TestLiving o(0x20000005);
    o.Fill(200, 50);
    o.SetHP(100, false);
    o.SetMP(20);
    // The coma drains 2 of its 20 MP every ten ticks and keeps the HP.
    if (c.coma) {
      ASSERT_EQ(o.AddSpelled(new ZA_StunSpelled("coma", 95, 1000, 10, 0, 0, 0)), 7);
    }
    // 79 ticks leave HP as it was, so the change checked below is tick 80's.
    for (int i = 0; i < 79; ++i) o.WorldTick();
    EXPECT_EQ(o.GetHP(), 100);
    o.WorldTick();
    EXPECT_EQ(o.GetHP(), c.hp);
    EXPECT_EQ(o.GetMP(), c.mp);
  }
}
