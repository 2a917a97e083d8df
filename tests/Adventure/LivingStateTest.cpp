// Living objects: values and their clamps, timed-effect slots, the state
// flag rebuild with its notices, the world tick and the regeneration.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_LivingTexts.h"
#include "support/FakeObserver.h"
#include "support/FakeServerServices.h"
#include "support/FakeSpelled.h"
#include "support/PacketCapture.h"
#include "support/TestLiving.h"
#include "support/WorldTime.h"

namespace {

using Strings = std::vector<std::string>;

// Checks a living object's HP, MP, max HP and armour clamps with the status notices they send, its
// sixteen timed-effect slots with a regeneration effect in slot 15 from construction, the
// state-flag rebuild as effects come and go, the per-tick countdown and the regeneration every
// eighty ticks. The fixture gives each test one object filled to 200 HP and 50 MP with a recording
// observer, beside the server services and packet capture read through server.player and packets.
// Table-driven tests build a fresh object and observer per case. In observer strings, by these
// tests, OnStatus 2 is HP, 3 MP, 4 armour and 8 blindness.
struct Living : testing::Test {
  Living() {
    obj.Fill(200, 50);
    obj.SetObserver(&observer);
  }
  WorldTime time;
  FakeServerServices server;
  PacketCapture packets;
  FakeObserver observer;
  TestLiving obj{0x20000001};
};

}  // namespace

TEST_F(Living, NewObjectDefaults) {
  TestLiving fresh(0x20000002);
  EXPECT_EQ(fresh.GetArmorClass(), 100);
  EXPECT_EQ(fresh.GetDirection(), 1);
  EXPECT_TRUE(fresh.CanBeTargeted());
  EXPECT_TRUE(fresh.IsBasicAttackEnabled());
  EXPECT_FALSE(fresh.IsInvincible());
  EXPECT_EQ(fresh.GetTargetClass(), 7u);
  EXPECT_EQ(fresh.GetStateFlags(), 0u);
  // Slot 15 is filled at construction with the regeneration effect, code 103 and kind 0xFFFF,
  // which the tick test sees reported as kind 65535.
  ZA_Spelled* regen = fresh.GetSpelled(15);
  ASSERT_NE(regen, nullptr);
  EXPECT_EQ(regen->GetCode(), 103);
  EXPECT_EQ(regen->GetKind(), 0xFFFF);
  EXPECT_EQ(regen->GetName(), "\xb1\xe2\xba\xbb\xc8\xfa");
  // Only slot 15 starts taken; 16 and -1 fall outside the sixteen slots and must give null rather
  // than a read past them.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(fresh.GetSpelled(i), nullptr);
  EXPECT_EQ(fresh.GetSpelled(16), nullptr);
  EXPECT_EQ(fresh.GetSpelled(-1), nullptr);
}

// Each case starts from a new object at 200 HP, 200 max HP and 50 MP, and each setter sends its
// notice even when its value is clamped.
TEST_F(Living, ValuesClampAndReport) {
  struct Case {
    const char* what;
    std::function<void(TestLiving&)> act;
    int32_t hp, maxHP, mp;
    int armour;
    Strings calls;
  };
  // Traces: SetHP(-5) gives 0 and SetHP(210) stops at 200; SetMP(-1) then SetMP(60) ends at 50
  // with two notices; max HP 120 pulls HP down to 120 and max HP -7 puts both at 0; armour 120
  // stays at the cap 100 and -128 stops at -100.
  const std::vector<Case> cases = {
      {"SetHP below 1", [](TestLiving& o) { o.SetHP(-5, false); }, 0, 200, 50, 100, {"OnStatus(2)"}},
      {"SetHP above max", [](TestLiving& o) { o.SetHP(210, false); }, 200, 200, 50, 100, {"OnStatus(2)"}},
      {"SetMP both ends", [](TestLiving& o) { o.SetMP(-1), o.SetMP(60); }, 200, 200, 50, 100,
       {"OnStatus(3)", "OnStatus(3)"}},
      {"lower max HP", [](TestLiving& o) { o.SetMaxHP(120); }, 120, 120, 50, 100, {"OnStatus(2)"}},
      {"negative max HP", [](TestLiving& o) { o.SetMaxHP(-7); }, 0, 0, 50, 100, {"OnStatus(2)"}},
      {"armour 120", [](TestLiving& o) { o.SetArmorClass(120); }, 200, 200, 50, 100, {"OnStatus(4)"}},
      {"armour -128", [](TestLiving& o) { o.SetArmorClass(-128); }, 200, 200, 50, -100, {"OnStatus(4)"}},
      {"AddHP in coma",
       [](TestLiving& o) {
         // Heap-made because AddSpelled keeps an effect it accepts; only a refused one stays the
         // caller's.
         auto* coma = new FakeSpelled(7);
         coma->flags = ZA_LivingObject::kComa;
         o.AddSpelled(coma);
         // With the coma flag set, 150 damage leaves HP at 200 and sends no notice at all.
         o.AddHP(nullptr, -150, -1, false);
       },
       200, 200, 50, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestLiving o(0x20000010);
    o.Fill(200, 50);
    FakeObserver seen;
    o.SetObserver(&seen);
    c.act(o);
    EXPECT_EQ(o.GetHP(), c.hp);
    EXPECT_EQ(o.GetMaxHP(), c.maxHP);
    EXPECT_EQ(o.GetMP(), c.mp);
    EXPECT_EQ(o.GetArmorClass(), c.armour);
    EXPECT_EQ(seen.calls, c.calls);
  }
}

TEST_F(Living, DeadObjectKeepsItsValuesSilently) {
  obj.SetHP(0, false);
  obj.SetDead();
  // Cleared so the notices from reaching 0 HP and dying don't count against the silence checked
  // below.
  observer.calls.clear();
  packets.Clear();
  obj.SetHP(150, true);
  obj.SetMP(10);
  obj.AddHP(nullptr, 30, -1, true);
  EXPECT_EQ(obj.GetHP(), 0);
  EXPECT_EQ(obj.GetMP(), 50);
  EXPECT_TRUE(observer.calls.empty());
  EXPECT_TRUE(packets.packets.empty());
}

// The bool decides whether a passing check also sends OnMessage(1, text), so the same sleep check
// passes silently with false and tells with true.
TEST_F(Living, StateChecksTellOnlyWhenAsked) {
  EXPECT_FALSE(obj.IsAsleep());
  EXPECT_TRUE(obj.CheckSleep(ZA_LivingObject::kAsleep, false));
  EXPECT_TRUE(observer.calls.empty());
  EXPECT_TRUE(obj.CheckSleep(ZA_LivingObject::kAsleep, true));
  EXPECT_TRUE(obj.CheckComa(ZA_LivingObject::kComa, true));
  EXPECT_TRUE(obj.CheckFreeze(ZA_LivingObject::kFrozen, true));
  // kComa is not a freeze flag, so this check fails and sends nothing, leaving exactly three
  // messages.
  EXPECT_FALSE(obj.CheckFreeze(ZA_LivingObject::kComa, true));
  EXPECT_EQ(observer.calls, (Strings{"OnMessage(1,"
                                     "\xc0\xe1\xc0\xcc\x20\xbd\xf1\xbe\xc6\xc1\xae\xbc\xad\x20\xbe\xc6\xb9\xab\xb0"
                                     "\xcd\xb5\xb5\x20\xc7\xd2\x20\xbc\xf6\x20\xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9)",
                                     "OnMessage(1,\xc4\xda\xb8\xb6\xbb\xf3\xc5\xc2)", "OnMessage(1,Freeze)"}));
}

// The FakeSpelled's second argument is the code FindSpelledSlot looks for, and its third is the
// slot it asks for.
TEST_F(Living, AddSpelledFindsASlotOrRefuses) {
  // The fixed slot when free.
  auto* a = new FakeSpelled(1, 501, 3);
  EXPECT_EQ(obj.AddSpelled(a), 3);
  // Taken: the lowest free slot.
  auto* b = new FakeSpelled(2, 502, 3);
  // Slot 3 is held by a, so b goes to the lowest free slot, 0; the next one, asking for 40, gets
  // slot 1.
  EXPECT_EQ(obj.AddSpelled(b), 0);
  // Out of range: any free slot.
  EXPECT_EQ(obj.AddSpelled(new FakeSpelled(3, 503, 40)), 1);
  int32_t slot = -1;
  EXPECT_TRUE(obj.FindSpelledSlot(502, slot));
  EXPECT_EQ(slot, 0);
  EXPECT_TRUE(obj.FindSpelledSlot(103, slot));
  EXPECT_EQ(slot, 15);
  EXPECT_FALSE(obj.FindSpelledSlot(999, slot));
  // With 0, 1, 3 and 15 taken, twelve more fill slots 2 and 4 to 14, so all sixteen are full.
  for (int i = 0; i < 12; ++i) EXPECT_GE(obj.AddSpelled(new FakeSpelled(9)), 0);
  // All sixteen taken: refused, still the caller's.
  FakeSpelled spare(10, 510, 5);
  EXPECT_EQ(obj.AddSpelled(&spare), -1);
  obj.RemoveSpelled(4);
  EXPECT_EQ(obj.GetSpelled(4), nullptr);
  // Invincible: refused even with room.
  obj.SetInvincible(true);
  // Slot 4 is free again, so invincibility alone explains this refusal.
  EXPECT_EQ(obj.AddSpelled(&spare), -1);
  EXPECT_TRUE(observer.calls.empty()) << "adding and removing tell nothing";
}

// Hiding sends 0x0E then 0x07 for an object that is not the player but only 0x07 for the player's
// own, and unhiding sends 0x07; blindness sends OnStatus(8) and an effect with armour sends
// OnStatus(4), each on adding and again on removing; poison shows nothing.
TEST_F(Living, RebuildNoticesHiddenBlindArmour) {
  struct Case {
    const char* what;
    uint32_t flags;
    int32_t armour;
    bool player;
    std::vector<int> opcodes;  // on adding the effect, then on removing it
    std::vector<int> opcodesOff;
    Strings calls;
  };
  const std::vector<Case> cases = {
      {"hidden", ZA_LivingObject::kHidden, 0, false, {0x0E, 0x07}, {0x07}, {}},
      {"hidden player", ZA_LivingObject::kHidden, 0, true, {0x07}, {0x07}, {}},
      {"blind", ZA_LivingObject::kBlind, 0, false, {}, {}, {"OnStatus(8)", "OnStatus(8)"}},
      {"armour", ZA_LivingObject::kCursed, 5, false, {}, {}, {"OnStatus(4)", "OnStatus(4)"}},
      {"nothing that shows", ZA_LivingObject::kPoisoned, 0, false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestLiving o(0x20000020);
    FakeObserver seen;
    o.SetObserver(&seen);
    // The case's object becomes the player only in the player case.
    server.player = c.player ? &o : nullptr;
    packets.Clear();
    auto* effect = new FakeSpelled(4);
    effect->flags = c.flags;
    effect->armour = c.armour;
    const int32_t slot = o.AddSpelled(effect);
    EXPECT_EQ(packets.Opcodes(), c.opcodes);
    if (!c.opcodes.empty()) {
      EXPECT_EQ(packets.DrawnIds(), (std::vector<uint32_t>{0x20000020}));
    }
    packets.Clear();
    o.RemoveSpelled(slot);
    EXPECT_EQ(packets.Opcodes(), c.opcodesOff);
    EXPECT_EQ(seen.calls, c.calls);
    // TestLiving logs RecalcArmour on each recalculation: once on adding an armour effect and once
    // on removing it.
    EXPECT_EQ(o.log, (c.armour ? Strings{"RecalcArmour", "RecalcArmour"} : Strings{}));
    EXPECT_EQ(o.GetStateFlags(), 0u);
  }
  server.player = nullptr;
}

TEST_F(Living, WorldTickReportsLevelsAndEnds) {
  auto* effect = new FakeSpelled(33);
  effect->ticks = 2;
  effect->level = 6;
  effect->flags = ZA_LivingObject::kBlind;
  ASSERT_EQ(obj.AddSpelled(effect), 0);
  observer.calls.clear();
  EXPECT_TRUE(obj.WorldTick());
  effect->level = 3;
  obj.WorldTick();
  obj.WorldTick();  // the tick that ends it
  obj.WorldTick();
  EXPECT_EQ(obj.GetSpelled(0), nullptr);
  EXPECT_EQ(obj.GetStateFlags(), 0u);
  // Traced: the first tick reports level 6 for the effect and for the regeneration; the second
  // reports the changed level 3; the third ends the two-tick effect, clearing blindness with
  // OnStatus(8) and reporting level 0; the fourth adds nothing.
  EXPECT_EQ(observer.calls,
            (Strings{"OnSpelled(33,6)", "OnSpelled(65535,6)", "OnSpelled(33,3)", "OnStatus(8)", "OnSpelled(33,0)"}));
}

// A cure for code 600 ends only the effect with that code, clears its poison flag and reports that
// effect alone at level 0; the effect with code 601 stays in slot 1.
TEST_F(Living, NotifySpelledEndsWhatTheEventCures) {
  auto* cured = new FakeSpelled(40, 600);
  cured->flags = ZA_LivingObject::kPoisoned;
  auto* other = new FakeSpelled(41, 601);
  obj.AddSpelled(cured);
  obj.AddSpelled(other);
  EXPECT_TRUE(obj.NotifySpelled(ZA_SpelledEvent::MakeCure(600, 1))) << "the last asked is the regeneration";
  EXPECT_EQ(obj.GetSpelled(0), nullptr);
  EXPECT_EQ(obj.GetSpelled(1), other);
  EXPECT_EQ(obj.GetStateFlags(), 0u);
  EXPECT_EQ(observer.calls, (Strings{"OnSpelled(40,0)"}));
}

TEST_F(Living, RegenerationEveryEightyTicks) {
  struct Case {
    const char* what;
    bool coma;
    int32_t hp, mp;
  };
  for (const Case& c : {Case{"awake", false, 120, 25}, Case{"in coma", true, 100, 20}}) {
    SCOPED_TRACE(c.what);
    TestLiving o(0x20000030);
    o.Fill(200, 50);
    o.SetHP(100, false);
    o.SetMP(20);
    if (c.coma) {
      auto* coma = new FakeSpelled(7);
      coma->flags = ZA_LivingObject::kComa;
      o.AddSpelled(coma);
    }
    // Seventy-nine ticks change nothing, so any change below belongs to the eightieth.
    for (int i = 0; i < 79; ++i) o.WorldTick();
    EXPECT_EQ(o.GetHP(), 100);
    EXPECT_EQ(o.GetMP(), 20);
    // Awake, tick 80 raises 100 HP and 20 MP to 120 and 25; in a coma the same tick leaves both at
    // 100 and 20.
    o.WorldTick();
    EXPECT_EQ(o.GetHP(), c.hp);
    EXPECT_EQ(o.GetMP(), c.mp);
  }
}

// The object already holds a regeneration from construction, so this call replaces it, and slot 15
// still holds a code-103 effect afterwards.
TEST_F(Living, CreateRegenerationReplacesSlotFifteen) {
  // The one already there is deleted, not leaked (ASan watches).
  obj.CreateRegeneration();
  ASSERT_NE(obj.GetSpelled(15), nullptr);
  EXPECT_EQ(obj.GetSpelled(15)->GetCode(), 103);
}
