// The heal-self, energy drain, distant attack, Armageddon, cure and recover
// spells with their real flows on the case runner's map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_ActionProcRegistry.h"
#include "Adventure/ZA_CureSpellProcs.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_LivingTexts.h"
#include "support/ProcCaseRunner.h"

namespace {

using CureCaseKind = ProcCaseObject::Kind;

// An input case paired with the full result `ExpectProcCase` must see.
struct CureProcCase {
  ProcCase c;
  ProcCaseResult want;
};

// Copies the row, applies the change and returns the copy. This lets a case alter one field of a
// shared default without touching the default.
template <class Row, class Change>
Row CureWith(Row row, Change change) {
  change(row);
  return row;
}

// The form in which the runner records a message sent to an object: "OnMessage(type,text)".
std::string CureMessage(int type, const std::string& text) {
  return "OnMessage(" + std::to_string(type) + "," + text + ")";
}

// A target spell of the key: cost 5, motion 4, sound 2, effect 1 on the target.
ProcCaseAction CureSpellRow(const char* key, int32_t power = 0, int32_t cost = 5) {
  return {.key = key,
          .name = "zap",
          .icon = 12,
          .motion = 4,
          .sound = 2,
          .targetEffect = 1,
          .manaCost = cost,
          .power = power};
}
ProcCaseObject CureCaster() { return {.name = "c", .mp = 50, .maxMP = 50, .attackPower = 15, .intelligence = 20}; }
// A monster two cells right of the default caster spot, unless told otherwise.
ProcCaseObject CureTarget(std::string name = "m", uint16_t x = 12, uint16_t y = 10) {
  return {.name = std::move(name), .kind = CureCaseKind::kMonster, .x = x, .y = y};
}

// "zap를 외웠습니다" (a Latin name takes 를) and "c(이/가) zap을(를) 겁니다.".
const std::string kCureCast = std::string("zap") + "를 외웠습니다";
const std::string kCureCastsOnYou = std::string("c(이/가) ") + "zap" + "을(를) 겁니다.";

}  // namespace

TEST(ZA_CureSpellProcs, TheKeysMakeTheirClasses) {
  ZA_ActionProcRegistry registry;
  EXPECT_NE(dynamic_cast<ZA_HealSelfSpellProc*>(registry.Get("HealSelfSpell")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_EnergyDrainSpellProc*>(registry.Get("EnergyDrainSpell")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_DistantAttackSpellProc*>(registry.Get("DistantAttackSpell")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_ArmageddonSpellProc*>(registry.Get("ArmageddonSpell")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_RemoveCurseSpellProc*>(registry.Get("RemoveCurseSpell")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_RemoveFreezeSelfSpellProc*>(registry.Get("RemoveFreezeSelfSpell")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_RemoveSleepSpellProc*>(registry.Get("RemoveSleepSpell")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_CureBlindSpellProc*>(registry.Get("CureBlindSpell")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_CurePoisonSpellProc*>(registry.Get("CurePoisonSpell")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_RecoverSpellProc*>(registry.Get("RecoverSpell")), nullptr);
}

// Costs are taken from the caster's 50 MP, leaving 45. In the distant attack the target drops from
// 100 to 92 HP.
TEST(ZA_DamageSpellProcs, Cases) {
  using namespace za_action_texts;
  const std::vector<std::string> cast = {CureMessage(1, kCureCast)};
  const std::vector<std::string> castOnM = {CureMessage(3, kCureCastsOnYou)};
  const std::string effectOnM = "29 {m} {c} 00 01 00 00 00 64";
  // clang-format off
  const CureProcCase cases[] = {
      {{.pins = "distant attack: attack power 15 through armour 0 is 8",
        .action = CureSpellRow("DistantAttackSpell"),
        .objects = {CureCaster(), CureTarget()},
        .aim = 1},
       {.packets = {"1a", "19", "13 {m} 00 5c ff", effectOnM},
        .messages = {{"c", cast}, {"m", castOnM}},
        .vitals = {"c 100/100 45/50", "m 92/100 0/0"},
        .events = {"spelled m zap"}}},
      {{.pins = "kept: a cursed target refuses the distant attack, naming the curse; the mana stays spent",
        .action = CureSpellRow("DistantAttackSpell"),
        .objects = {CureCaster(), CureWith(CureTarget(), [](auto& o) { o.effects = {{150, 3}}; })},
        .aim = 1},
       {.packets = {"1a", "19"},
        .messages = {{"c", {CureMessage(1, "이미 걸려 있습니다[e150]")}}},
        .vitals = {"c 100/100 45/50", "m 100/100 0/0"},
        .effects = {"m 150@2 v=3 d=100 p=1 pic=0/0"}}},
      {{.pins = "kept: a physically immune target is hit all the same",
        .action = CureSpellRow("DistantAttackSpell"),
        .objects = {CureCaster(), CureWith(CureTarget(), [](auto& o) { o.effects = {{290}}; })},
        .aim = 1},
       {.packets = {"1a", "19", "13 {m} 00 5c ff", effectOnM},
        .messages = {{"c", cast}, {"m", castOnM}},
        .vitals = {"c 100/100 45/50", "m 92/100 0/0"},
        .effects = {"m 290@10 v=0 d=100 p=1 pic=0/0"},
        .events = {"spelled m zap"}}},
      {{.pins = "kept: a damage-reflecting target takes the hit itself",
        .action = CureSpellRow("DistantAttackSpell"),
        .objects = {CureCaster(), CureWith(CureTarget(), [](auto& o) { o.effects = {{308}}; })},
        .aim = 1},
       {.packets = {"1a", "19", "13 {m} 00 5c ff", effectOnM},
        .messages = {{"c", cast}, {"m", castOnM}},
        .vitals = {"c 100/100 45/50", "m 92/100 0/0"},
        .effects = {"m 308@11 v=0 d=100 p=1 pic=0/0"},
        .events = {"spelled m zap"}}},
      {{.pins = "Armageddon at 0 MP: told so, nothing else",
        .action = CureSpellRow("ArmageddonSpell"),
        .objects = {CureWith(CureCaster(), [](auto& o) { o.mp = 0; }), CureTarget()},
        .aim = 1},
       {.messages = {{"c", {CureMessage(1, kNoMana)}}}, .vitals = {"c 100/100 0/50", "m 100/100 0/0"}}},
      {{.pins = "Armageddon takes all 50 MP whatever it costs; each target of the area is hit from 50 doubled, halved by armour 0, 140 percent for nature 6 on 0",
        .action = CureWith(CureSpellRow("ArmageddonSpell", 0, 1),
                           [](ProcCaseAction& a) {
                             // A size-1 area of kind 12 aimed at 15,15 reaches both m there and n
                             // at 15,16. Traced: 50 MP doubled is 100, halved by armour 0 is 50,
                             // and 140 percent of that is 70, so each target falls from 100 to 30
                             // HP.
                             a.area = 12;
                             a.areaSize = 1;
                           }),
        .objects = {CureCaster(), CureTarget("m", 15, 15), CureTarget("n", 15, 16)},
        .aim = ProcCase::kAimCell,
        .aimX = 15,
        .aimY = 15},
       {.packets = {"1a", "19", "13 {m} 00 1e ff", effectOnM, "13 {n} 00 1e ff", "29 {n} {c} 00 01 00 00 00 64"},
        .messages = {{"c", cast}, {"m", castOnM}, {"n", castOnM}},
        .vitals = {"c 100/100 0/50", "m 30/100 0/0", "n 30/100 0/0"},
        .events = {"spelled m zap", "spelled n zap"}}},
      {{.pins = "Armageddon on a spell-reflecting target hits the caster; the MP stays spent",
        .action = CureSpellRow("ArmageddonSpell"),
        .objects = {CureCaster(), CureWith(CureTarget(), [](auto& o) { o.effects = {{327}}; })},
        .aim = 1},
       {.packets = {"1a", "19", "13 {c} 00 1e ff", "29 {c} 00 00 00 00 00 01 00 00 00 64"},
        .messages = {{"c", {CureMessage(1, kReflected), cast[0]}}},
        .vitals = {"c 30/100 0/50", "m 100/100 0/0"},
        .effects = {"m 327@12 v=0 d=100 p=1 pic=0/0"},
        .events = {"spelled c zap"}}},
      {{.pins = "Armageddon from 2,000,000,000 MP doubled by intelligence: a kill, never a wrapped heal",
        .action = CureSpellRow("ArmageddonSpell"),
        .objects = {CureWith(CureCaster(), [](auto& o) { o.mp = o.maxMP = 2000000000; }), CureTarget()},
        .aim = 1},
       {.packets = {"1a", "19", "13 {m} 00 00 ff", effectOnM},
        .messages = {{"c", cast}, {"m", castOnM}},
        .vitals = {"c 100/100 0/2000000000", "m 0/100 0/0 dead"},
        .events = {"spelled m zap"}}},
      {{.pins = "kept: the energy drain does nothing but show and tell",
        .action = CureSpellRow("EnergyDrainSpell"),
        .objects = {CureCaster(), CureWith(CureTarget(), [](auto& o) { o.mp = o.maxMP = 20; })},
        .aim = 1},
       {.packets = {"1a", "19", effectOnM},
        .messages = {{"c", cast}, {"m", castOnM}},
        .vitals = {"c 100/100 45/50", "m 100/100 20/20"},
        .events = {"spelled m zap"}}},
  };
  // clang-format on
  for (const CureProcCase& row : cases) ExpectProcCase(row.c, row.want);
}

namespace {

// Each cure with its effect's code, slot and state bit; the freeze cure is
// cast on the caster itself.
struct CureKeyRow {
  // The registry key of the cure.
  const char* key;
  // The effect code the cure removes.
  int32_t code;
  // The slot that effect sits in, as the effect lines show it.
  int32_t slot;
  // The state bit that must be cleared along with the effect.
  uint32_t flag;
  // Whether an effect of the same code at a power other than the spell's power 3 is still removed.
  // Curse and sleep keep such an effect.
  bool endsOnOtherPower;
  // Whether the cure is cast with no aim, on the caster itself.
  bool self;
};
constexpr CureKeyRow kCureKeyRows[] = {
    {"RemoveCurseSpell", 150, 2, ZA_LivingObject::kCursed, false, false},
    {"RemoveSleepSpell", 202, 5, ZA_LivingObject::kAsleep, false, false},
    {"CureBlindSpell", 185, 4, ZA_LivingObject::kBlind, true, false},
    {"CurePoisonSpell", 133, 1, ZA_LivingObject::kPoisoned, true, false},
    {"RemoveFreezeSelfSpell", 219, 6, ZA_LivingObject::kFrozen, true, true},
};

// What the cured object carries before the cast: the cure's effect at the
// spell's power 3, at power 5, a bless (another code) at 3, or nothing.
enum class CureCarry : uint8_t { kEqualPower, kOtherPower, kOtherCode, kNone };

// Builds an effect line as the runner records it: "name code@slot v=value d=100 p=1 pic=0/0".
std::string CureEffectLine(const std::string& name, int32_t code, int32_t slot, int32_t value) {
  return name + " " + std::to_string(code) + "@" + std::to_string(slot) + " v=" + std::to_string(value) +
         " d=100 p=1 pic=0/0";
}

}  // namespace

// Every cure meets every kind of carry. An effect at the equal power is always removed with its
// state bit. An effect at another power stays, with its bit, only when `endsOnOtherPower` is
// false. The unrelated code 168 always stays in slot 3. In every case the cast is logged once and
// the caster pays 5 MP once.
TEST(ZA_CureSpellProcs, EachCureAgainstWhatTheTargetCarries) {
  for (const CureKeyRow& cure : kCureKeyRows) {
    for (CureCarry carry : {CureCarry::kEqualPower, CureCarry::kOtherPower, CureCarry::kOtherCode, CureCarry::kNone}) {
      ProcCaseObject cured = cure.self ? CureCaster() : CureTarget();
      std::vector<std::string> left;
      bool flagLeft = false;
      const std::string name = cured.name;
      switch (carry) {
        case CureCarry::kEqualPower:
          cured.effects = {{cure.code, 3}};
          break;
        case CureCarry::kOtherPower:
          cured.effects = {{cure.code, 5}};
          if (!cure.endsOnOtherPower) {
            left = {CureEffectLine(name, cure.code, cure.slot, 5)};
            flagLeft = true;
          }
          break;
        case CureCarry::kOtherCode:
          cured.effects = {{168, 3}};
          left = {CureEffectLine(name, 168, 3, 3)};
          break;
        case CureCarry::kNone:
          break;
      }
      // A self cure has no aim. Any other cure aims at object 1, the target.
      ProcCase c{.pins = cure.key, .action = CureSpellRow(cure.key, 3), .aim = cure.self ? ProcCase::kAimNone : 1};
      c.objects = cure.self ? std::vector<ProcCaseObject>{cured} : std::vector<ProcCaseObject>{CureCaster(), cured};
      ProcCaseRunner runner(c);
      const ProcCaseResult r = runner.Run();
      SCOPED_TRACE(std::string(cure.key) + " carry " + std::to_string(static_cast<int>(carry)));
      EXPECT_EQ(r.effects, left);
      // The cured object is object 0 for a self cure and object 1 otherwise.
      EXPECT_EQ((runner.Object(cure.self ? 0 : 1)->GetStateFlags() & cure.flag) != 0, flagLeft);
      EXPECT_EQ(r.events, std::vector<std::string>{"spelled " + name + " zap"});
      EXPECT_EQ(runner.Object(0)->GetMP(), 45) << "paid once";
    }
  }
}

// The caster sleeps under effect 202 at power 2. Aimed at object 0, itself, the sleep cure of
// power 2 wakes it and costs 5 MP.
TEST(ZA_CureSpellProcs, ASleepingCasterMayWakeItselfButCastNothingElse) {
  const ProcCaseObject sleeper = CureWith(CureCaster(), [](auto& o) { o.effects = {{202, 2}}; });
  ProcCaseRunner wake({.pins = "wakes itself",
                       .action = CureSpellRow("RemoveSleepSpell", 2),
                       .objects = {sleeper, CureTarget()},
                       .aim = 0});
  ProcCaseResult r = wake.Run();
  EXPECT_TRUE(r.effects.empty());
  EXPECT_EQ(wake.Object(0)->GetStateFlags() & ZA_LivingObject::kAsleep, 0u);
  EXPECT_EQ(r.vitals[0], "c 100/100 45/50");
  EXPECT_EQ(r.events, std::vector<std::string>{"spelled c zap"});

  // The same sleeper casting a poison cure is refused with the sleep message. It pays no MP, both
  // effects stay and no event is logged.
  ProcCaseRunner other({.pins = "refused",
                        .action = CureSpellRow("CurePoisonSpell", 2),
                        .objects = {sleeper, CureWith(CureTarget(), [](auto& o) { o.effects = {{133, 2}}; })},
                        .aim = 1});
  r = other.Run();
  EXPECT_EQ(r.messages["c"], std::vector<std::string>{CureMessage(1, za_texts::kSleepMessage)});
  EXPECT_EQ(r.vitals[0], "c 100/100 50/50");
  EXPECT_EQ(r.effects, (std::vector<std::string>{CureEffectLine("c", 202, 5, 2), CureEffectLine("m", 133, 1, 2)}));
  EXPECT_TRUE(r.events.empty());
}

// The target carries the reflect effect 327. The power-0 poison cure turns back and clears the
// caster's power-4 poison, while the target's poison stays. The reflected message comes before the
// cast message.
TEST(ZA_CureSpellProcs, AReflectedCureCuresTheCaster) {
  ExpectProcCase({.pins = "the poisoned caster's cure turned back by the target",
                  .action = CureSpellRow("CurePoisonSpell", 0),
                  .objects = {CureWith(CureCaster(), [](auto& o) { o.effects = {{133, 4}}; }),
                              CureWith(CureTarget(), [](auto& o) { o.effects = {{327}, {133, 4}}; })},
                  .aim = 1},
                 {.packets = {"1a", "19", "29 {c} 00 00 00 00 00 01 00 00 00 64"},
                  .messages = {{"c", {CureMessage(1, za_action_texts::kReflected), CureMessage(1, kCureCast)}}},
                  .vitals = {"c 100/100 45/50", "m 100/100 0/0"},
                  .effects = {CureEffectLine("m", 133, 1, 4), CureEffectLine("m", 327, 12, 0)},
                  .events = {"spelled c zap"}});
}

// The target is at 10 HP, so adding half of its 100 maximum gives 60. When the spell is turned
// back by 327, the caster gains the 50 instead.
TEST(ZA_RecoverSpellProc, EndsTheComaThenHealsHalf) {
  struct RecoverRow {
    const char* pins;
    ProcCaseObject caster;
    ProcCaseObject target;
    std::vector<std::string> vitals;
    std::string spelled;
  };
  const auto wounded = [](ProcCaseObject o) {
    o.hp = 10;
    return o;
  };
  const RecoverRow rows[] = {
      {"a comatose target wakes with half its HP added",
       CureCaster(),
       CureWith(wounded(CureTarget()), [](auto& o) { o.effects = {{237, 0, 30}}; }),
       {"c 100/100 45/50", "m 60/100 0/0"},
       "m"},
      {"a conscious target is healed only", CureCaster(), wounded(CureTarget()), {"c 100/100 45/50", "m 60/100 0/0"}, "m"},
      {"turned back, it heals the caster",
       wounded(CureCaster()),
       CureWith(wounded(CureTarget()), [](auto& o) { o.effects = {{327}}; }),
       {"c 60/100 45/50", "m 10/100 0/0"},
       "c"},
  };
  for (const RecoverRow& row : rows) {
    SCOPED_TRACE(row.pins);
    ProcCaseRunner runner(
        {.pins = row.pins, .action = CureSpellRow("RecoverSpell"), .objects = {row.caster, row.target}, .aim = 1});
    ProcCaseResult r = runner.Run();
    EXPECT_EQ(r.vitals, row.vitals);
    // Object 1 never ends up comatose, whether the coma was ended or was never there.
    EXPECT_EQ(runner.Object(1)->GetStateFlags() & ZA_LivingObject::kComa, 0u);
    // Past where the coma would have run out: nobody dies.
    for (int tick = 0; tick < 40; ++tick)
      for (size_t i = 0; i < 2; ++i) runner.Object(i)->WorldTick();
    // 40 world ticks for both objects and 2000 pumped time units run past the coma's 30, yet the
    // vitals and the single cast event stay the same.
    runner.Time().Pump(2000);
    r = runner.Collect();
    EXPECT_EQ(r.vitals, row.vitals);
    EXPECT_EQ(r.events, std::vector<std::string>{"spelled " + row.spelled + " zap"});
  }
}

TEST(ZA_HealSelfSpellProc, AddsThePowerUpToTheMaximum) {
  struct HealSelfRow {
    int32_t hp;
    bool dead;
    int32_t hpAfter;
  };
  // Power 30 heals 50 to 80. From 90 the result is capped at 100. A dead caster stays at 50.
  for (const HealSelfRow& row : {HealSelfRow{50, false, 80}, HealSelfRow{90, false, 100}, HealSelfRow{50, true, 50}}) {
    SCOPED_TRACE(row.hp);
    ProcCaseRunner runner({.pins = "heal self",
                           .action = CureWith(CureSpellRow("HealSelfSpell", 30),
                                              [](ProcCaseAction& a) { a.argKind = ZA_ActionArg::kNone; }),
                           .objects = {CureWith(CureCaster(), [&](auto& o) {
                             o.hp = row.hp;
                             o.dead = row.dead;
                           })}});
    runner.Run();
    EXPECT_EQ(runner.Object(0)->GetHP(), row.hpAfter);
  }
}
