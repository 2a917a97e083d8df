// The spell procedures with their real flows on the case runner's map: the
// attack spell, the heal, the stun a group member falls into when its HP run
// out, and the spell class the definitions derive from the procedure.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_ActionData.h"
#include "Adventure/ZA_ActionProcRegistry.h"
#include "Adventure/ZA_LivingTexts.h"
#include "support/ProcCaseRunner.h"

namespace {

using SpellCaseKind = ProcCaseObject::Kind;

// Pairs one case's input with the result it must give; each table in this file is an array of
// these, fed row by row to ExpectProcCase.
struct SpellProcCase {
  ProcCase c;
  ProcCaseResult want;
};

// Takes the row by value, applies the change to that copy and returns it, so a table entry can
// alter one field inline (a mana cost, an effect list) while the helper that built the row stays
// untouched for the other rows.
template <class Row, class Change>
Row SpellWith(Row row, Change change) {
  change(row);
  return row;
}

// The form the runner records for a message an object receives, e.g. SpellMessage(1, "x") is
// "OnMessage(1,x)"; the tables use it for monsters and plain casters.
std::string SpellMessage(int type, const std::string& text) {
  return "OnMessage(" + std::to_string(type) + "," + text + ")";
}
// The "SendMessage(type,text)" form; in these tables only the player "p" is expected to get its
// cast line this way, while every other object gets the OnMessage form.
std::string SpellSent(int type, const std::string& text) {
  return "SendMessage(" + std::to_string(type) + "," + text + ")";
}

// ---- the attack spell ----

// Mana cost 10, power 2 (the nature), motion 4, sound 3, effect 1 on the
// target and 1 on the caster.
ProcCaseAction AttackSpellRow(int32_t power = 2) {
  // Only the power varies by argument (the second attack row passes 258); any other field is
  // changed per row through SpellWith.
  return {.key = "AttackSpell",
          .name = "fire",
          .icon = 11,
          .motion = 4,
          .motionTime = 400,
          .sound = 3,
          .targetEffect = 1,
          .userEffect = 1,
          .manaCost = 10,
          .power = power};
}
// The caster at (10, 10): 50 MP, intelligence 20 (a value counts double).
ProcCaseObject AttackCaster() { return {.name = "c", .mp = 50, .maxMP = 50, .intelligence = 20}; }
// By default the target stands at (12, 10); the area row moves targets to chosen cells, so one of
// them lies far from the aimed cell.
ProcCaseObject AttackTarget(std::string name = "m", uint16_t x = 12, uint16_t y = 10) {
  return {.name = std::move(name), .kind = SpellCaseKind::kMonster, .x = x, .y = y};
}

// "fire를 외웠습니다" and "c(이/가) fire을(를) 겁니다." in the game's code page.
const char kAttackCast[] = "fire\xb8\xa6 \xbf\xdc\xbf\xfc\xbd\xc0\xb4\xcf\xb4\xd9";
// The caster's name c is built into this text, so it matches only rows whose caster is named c;
// the player row spells out its own line with p.
const char kAttackCastsOnYou[] = "c(\xc0\xcc/\xb0\xa1) fire\xc0\xbb(\xb8\xa6) \xb0\xcc\xb4\xcf\xb4\xd9.";

}  // namespace

// Each row's damage follows the traced rule, e.g. row one: 10 mana doubled by intelligence 20 to
// 20, halved by armour 0 to 10, times 140 percent is 14, so m goes from 100 to 86 HP; the fourth
// byte of the 13 packet tracks the HP left (56 hex is 86, 5a is 90, 64 is 100).
TEST(ZA_AttackSpellProc, Cases) {
  using namespace za_action_texts;
  // Shared by every row whose effect lands on m; the reflected row expects its own packet on c
  // instead.
  const std::string effectOnM = "29 {m} {c} 00 01 00 01 00 64";
  // The caster's cast line comes as type 1, the target's notice as type 3.
  const std::vector<std::string> castLines = {SpellMessage(1, kAttackCast)};
  const std::vector<std::string> castOnM = {SpellMessage(3, kAttackCastsOnYou)};
  // clang-format off
  const SpellProcCase cases[] = {
      {{.pins = "one target: 10 mana scaled to 20, half through armour 0, nature 2 on 0 is 140 percent",
        .action = AttackSpellRow(2),
        .objects = {AttackCaster(), AttackTarget()},
        .aim = 1},
       {.packets = {"1a", "19", "13 {m} 00 56 ff", effectOnM},
        .messages = {{"c", castLines}, {"m", castOnM}},
        .vitals = {"c 100/100 40/50", "m 86/100 0/0"},
        .events = {"spelled m fire"}}},
      {{.pins = "power 258 is no nature (never nature 2): the damage stays whole",
        .action = AttackSpellRow(258),
        .objects = {AttackCaster(), AttackTarget()},
        .aim = 1},
       {.packets = {"1a", "19", "13 {m} 00 5a ff", effectOnM},
        .messages = {{"c", castLines}, {"m", castOnM}},
        .vitals = {"c 100/100 40/50", "m 90/100 0/0"},
        .events = {"spelled m fire"}}},
      {{.pins = "kept: the damage follows the mana cost, so a spell that costs nothing does no damage",
        .action = SpellWith(AttackSpellRow(), [](ProcCaseAction& a) { a.manaCost = 0; }),
        .objects = {AttackCaster(), AttackTarget()},
        .aim = 1},
       {.packets = {"1a", "19", "13 {m} 00 64 ff", effectOnM},
        .messages = {{"c", castLines}, {"m", castOnM}},
        .vitals = {"c 100/100 50/50", "m 100/100 0/0"},
        .events = {"spelled m fire"}}},
      {{.pins = "a target immune to magic blocks it; the spell still counts as cast on it",
        .action = AttackSpellRow(),
        .objects = {AttackCaster(), SpellWith(AttackTarget(), [](auto& o) { o.effects = {{272}}; })},
        .aim = 1},
       {.packets = {"1a", "19", effectOnM},
        .messages = {{"c", {SpellMessage(1, kMagicBlocked), castLines[0]}},
                     {"m", {SpellMessage(1, kYouBlockedMagic), castOnM[0]}}},
        .vitals = {"c 100/100 40/50", "m 100/100 0/0"},
        .effects = {"m 272@9 v=0 d=100 p=1 pic=0/0"},
        .events = {"spelled m fire"}}},
      {{.pins = "a target that reflects spells turns it on the caster, through the caster's armour",
        .action = AttackSpellRow(),
        .objects = {AttackCaster(), SpellWith(AttackTarget(), [](auto& o) { o.effects = {{327}}; })},
        .aim = 1},
       {.packets = {"1a", "19", "13 {c} 00 56 ff", "29 {c} 00 00 00 00 00 01 00 01 00 64"},
        .messages = {{"c", {SpellMessage(1, kReflected), castLines[0]}}},
        .vitals = {"c 86/100 40/50", "m 100/100 0/0"},
        .effects = {"m 327@12 v=0 d=100 p=1 pic=0/0"},
        .events = {"spelled c fire"}}},
      {{.pins = "both reflect: the magic cancels out, the mana stays spent",
        .action = AttackSpellRow(),
        .objects = {SpellWith(AttackCaster(), [](auto& o) { o.effects = {{327}}; }),
                    SpellWith(AttackTarget(), [](auto& o) { o.effects = {{327}}; })},
        .aim = 1},
       {.packets = {"1a", "19"},
        .messages = {{"c", {SpellMessage(1, kMagicCancelled)}}},
        .vitals = {"c 100/100 40/50", "m 100/100 0/0"},
        .effects = {"c 327@12 v=0 d=100 p=1 pic=0/0", "m 327@12 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "MP below the cost: told so, nothing else",
        .action = AttackSpellRow(),
        .objects = {SpellWith(AttackCaster(), [](auto& o) { o.mp = 9; }), AttackTarget()},
        .aim = 1},
       {.messages = {{"c", {SpellMessage(1, kNoMana)}}}, .vitals = {"c 100/100 9/50", "m 100/100 0/0"}}},
      {{.pins = "a target of a class the spell does not take: nothing, and the mana kept",
        .action = SpellWith(AttackSpellRow(), [](ProcCaseAction& a) { a.targetKinds = 4; }),
        .objects = {AttackCaster(), AttackTarget()},
        .aim = 1},
       {.vitals = {"c 100/100 50/50", "m 100/100 0/0"}}},
      {{.pins = "an area row aimed at a cell: paid once, cast line once, each target hit and told",
        .action = SpellWith(AttackSpellRow(),
                            [](ProcCaseAction& a) {
                              // With these values and the aim cell (15, 15), the expected result
                              // hits m there and n at (15, 16) but leaves o at (3, 3) whole, while
                              // the caster pays 10 mana only once (50 to 40).
                              a.area = 12;
                              a.areaSize = 1;
                            }),
        .objects = {AttackCaster(), AttackTarget("m", 15, 15), AttackTarget("n", 15, 16), AttackTarget("o", 3, 3)},
        .aim = ProcCase::kAimCell,
        .aimX = 15,
        .aimY = 15},
       {.packets = {"1a", "19", "13 {m} 00 56 ff", effectOnM, "13 {n} 00 56 ff", "29 {n} {c} 00 01 00 01 00 64"},
        .messages = {{"c", castLines}, {"m", castOnM}, {"n", castOnM}},
        .vitals = {"c 100/100 40/50", "m 86/100 0/0", "n 86/100 0/0", "o 100/100 0/0"},
        .events = {"spelled m fire", "spelled n fire"}}},
      {{.pins = "the player casts: its intelligence 10 scales 10 mana to 10, 7 after armour and nature",
        .action = AttackSpellRow(),
        .objects = {{.name = "p", .kind = SpellCaseKind::kPlayer, .mp = 50, .maxMP = 50}, AttackTarget()},
        .aim = 1},
       {.packets = {"08", "1a", "19", "13 {m} 00 5d ff", "29 {m} {p} 00 01 00 01 00 64"},
        .messages = {{"m", {SpellMessage(3, "p(\xc0\xcc/\xb0\xa1) fire\xc0\xbb(\xb8\xa6) \xb0\xcc\xb4\xcf\xb4\xd9.")}},
                     {"p", {SpellSent(1, kAttackCast)}}},
        .vitals = {"p 100/100 40/50", "m 93/100 0/0"},
        .events = {"spelled m fire"}}},
  };
  // clang-format on
  for (const SpellProcCase& row : cases) ExpectProcCase(row.c, row.want);
}

namespace {

// ---- the heal ----

// "쿠로": power 30, mana cost 5.
ProcCaseAction HealSpellRow(int32_t power = 30) {
  // The default power 30 is the traced heal; the overflow row passes INT32_MAX - 7 instead.
  return {.key = "HealSpell",
          .name = "쿠로",
          .icon = 12,
          .motion = 4,
          .sound = 2,
          .targetEffect = 1,
          .manaCost = 5,
          .power = power};
}
// The healer: wisdom 20 doubles the power.
ProcCaseObject HealCaster() { return {.name = "c", .hp = 50, .mp = 50, .maxMP = 50, .wisdom = 20}; }
// The vitals show a maximum of 100 HP, so a target at 50 can gain at most 50.
ProcCaseObject HealTarget() { return {.name = "m", .kind = SpellCaseKind::kMonster, .x = 12, .hp = 50}; }

}  // namespace

// The first row traces the cap: 30 doubled by wisdom 20 is 60, which would take m from 50 to 110,
// so it stops at 100 (64 hex in the 13 packet).
TEST(ZA_HealSpellProc, Cases) {
  using namespace za_action_texts;
  const std::string cast = std::string("쿠로") + "를 외웠습니다";  // 를 after a vowel
  const std::string castsOnM = std::string("c(이/가) ") + "쿠로" + "을(를) 겁니다.";
  // Expected in the dead and coma rows too: those targets still get the picture and count as
  // spelled although their HP stay at 50.
  const std::string effectOnM = "29 {m} {c} 00 01 00 00 00 64";
  // clang-format off
  const SpellProcCase cases[] = {
      {{.pins = "30 doubled by wisdom on 50 of 100 HP: up to the maximum, no further",
        .action = HealSpellRow(),
        .objects = {HealCaster(), HealTarget()},
        .aim = 1},
       {.packets = {"1a", "19", "13 {m} 00 64 ff", effectOnM},
        .messages = {{"c", {SpellMessage(1, cast)}}, {"m", {SpellMessage(3, castsOnM)}}},
        .vitals = {"c 50/100 45/50", "m 100/100 0/0"},
        .events = {"spelled m 쿠로"}}},
      {{.pins = "a dead target is not healed",
        .action = HealSpellRow(),
        .objects = {HealCaster(), SpellWith(HealTarget(), [](auto& o) { o.dead = true; })},
        .aim = 1},
       {.packets = {"1a", "19", effectOnM},
        .messages = {{"c", {SpellMessage(1, cast)}}, {"m", {SpellMessage(3, castsOnM)}}},
        .vitals = {"c 50/100 45/50", "m 50/100 0/0 dead"},
        .events = {"spelled m 쿠로"}}},
      {{.pins = "a target in coma is not healed",
        .action = HealSpellRow(),
        .objects = {HealCaster(), SpellWith(HealTarget(), [](auto& o) { o.effects = {{237}}; })},
        .aim = 1},
       {.packets = {"1a", "19", effectOnM},
        .messages = {{"c", {SpellMessage(1, cast)}}, {"m", {SpellMessage(3, castsOnM)}}},
        .vitals = {"c 50/100 45/50", "m 50/100 0/0"},
        .effects = {"m 237@7 v=0 d=100 p=1 pic=0/0"},
        .events = {"spelled m 쿠로"}}},
      {{.pins = "kept: a heal on a target that reflects spells heals the caster",
        .action = HealSpellRow(),
        .objects = {HealCaster(), SpellWith(HealTarget(), [](auto& o) { o.effects = {{327}}; })},
        .aim = 1},
       {.packets = {"1a", "19", "13 {c} 00 64 ff", "29 {c} 00 00 00 00 00 01 00 00 00 64"},
        .messages = {{"c", {SpellMessage(1, kReflected), SpellMessage(1, cast)}}},
        .vitals = {"c 100/100 45/50", "m 50/100 0/0"},
        .effects = {"m 327@12 v=0 d=100 p=1 pic=0/0"},
        .events = {"spelled c 쿠로"}}},
      {{.pins = "a power near the 32-bit maximum times the player's wisdom factor heals, never wraps into harm",
        .action = HealSpellRow(INT32_MAX - 7),
        .objects = {{.name = "p", .kind = SpellCaseKind::kPlayer, .mp = 50, .maxMP = 50, .wisdom = 20},
                    HealTarget()},
        .aim = 1},
       {.packets = {"08", "1a", "19", "13 {m} 00 64 ff", "29 {m} {p} 00 01 00 00 00 64"},
        .messages = {{"m", {SpellMessage(3, std::string("p(이/가) ") + "쿠로" + "을(를) 겁니다.")}},
                     {"p", {SpellSent(1, cast)}}},
        .vitals = {"p 100/100 45/50", "m 100/100 0/0"},
        .events = {"spelled m 쿠로"}}},
  };
  // clang-format on
  for (const SpellProcCase& row : cases) ExpectProcCase(row.c, row.want);
}

namespace {

// ---- the stun ----

// "기절": free, 40 ticks, effect 5 shown on the caster, no motion.
ProcCaseAction StunSpellRow(int32_t cost = 0) {
  // No mana cost by default; the cost argument lets a refused row demand 5 MP from a victim whose
  // vitals show 0.
  return {.key = "StunSpell", .name = "기절", .icon = 10, .targetEffect = 5, .manaCost = cost, .duration = 40};
}
// A monster whose HP the case takes, in a group with another.
ProcCaseObject StunVictim(int group = 1) {
  // Group 1 puts the victim with StunFellow; group 0 makes the lone-monster row, where no stun
  // follows.
  return {.name = "m", .kind = SpellCaseKind::kMonster, .x = 12, .group = group};
}
// Shares group 1 with the victim at the next cell; its vitals stay 100/100 in every stun row.
ProcCaseObject StunFellow() { return {.name = "n", .kind = SpellCaseKind::kMonster, .x = 13, .group = 1}; }

// Uses kExhaust, the way the victim's HP are taken, and pumps 1000 ms; the hand-pumped test below
// shows a refused stun's death arrives exactly then, so the "died m" events are inside the window.
ProcCase StunCase(const char* pins, ProcCaseObject victim, int32_t cost = 0) {
  return {.pins = pins,
          .action = StunSpellRow(cost),
          .objects = {std::move(victim), StunFellow()},
          .how = ProcCase::How::kExhaust,
          .pumpMs = 1000};
}

}  // namespace

// Rows that take the stun end with the HP packet, the picture on m, then 19, and m stays at 0 HP;
// refused rows add 0e and m is gone.
TEST(ZA_StunSpellProc, TheComaOfAGroupMemberWhoseHPRunOut) {
  // d=40 is the row's duration; p=10 is the period the first pin names.
  const std::string took = "m 237@7 v=0 d=40 p=10 pic=m/5";
  const std::string pictureOnM = "29 {m} {m} 00 05 00 00 00 64";
  // clang-format off
  const SpellProcCase cases[] = {
      {{StunCase("a grouped monster falls into coma: the effect in its slot, period 10, the picture on itself, no "
                 "cast line, one spelled event",
                 StunVictim())},
       {.packets = {"13 {m} 00 00 ff", pictureOnM, "19"},
        .vitals = {"m 0/100 0/0", "n 100/100 0/0"},
        .effects = {took},
        .events = {"spelled m 기절"}}},
      {{StunCase("a light sleep (value 1) ends with the blow, so the stun takes",
                 SpellWith(StunVictim(), [](auto& o) { o.effects = {{202, 1}}; }))},
       {.packets = {"13 {m} 00 00 ff", pictureOnM, "19"},
        .vitals = {"m 0/100 0/0", "n 100/100 0/0"},
        .effects = {took},
        .events = {"spelled m 기절"}}},
      {{StunCase("refused: a sleep of value 2 lets it not act, so it dies",
                 SpellWith(StunVictim(), [](auto& o) { o.effects = {{202, 2}}; }))},
       {.packets = {"13 {m} 00 00 ff", "0e"},
        .messages = {{"m", {SpellMessage(1, za_texts::kSleepMessage)}}},
        .vitals = {"m gone", "n 100/100 0/0"},
        .events = {"died m"}}},
      {{StunCase("refused: an object that may not be targeted dies",
                 SpellWith(StunVictim(), [](auto& o) { o.canBeTargeted = false; }))},
       {.packets = {"13 {m} 00 00 ff", "0e"}, .vitals = {"m gone", "n 100/100 0/0"}, .events = {"died m"}}},
      {{StunCase("refused: MP below the stun's cost", StunVictim(), 5)},
       {.packets = {"13 {m} 00 00 ff", "0e"},
        .messages = {{"m", {SpellMessage(1, za_action_texts::kNoMana)}}},
        .vitals = {"m gone", "n 100/100 0/0"},
        .events = {"died m"}}},
      {{StunCase("refused: sixteen full slots drop the effect; the spell still counts, then it dies",
                 SpellWith(StunVictim(), [](auto& o) { o.fullSlots = true; }))},
       {.packets = {"13 {m} 00 00 ff", pictureOnM, "19", "0e"},
        .vitals = {"m gone", "n 100/100 0/0"},
        .events = {"spelled m 기절", "died m"}}},
      {{StunCase("a lone monster dies without a stun", StunVictim(0))},
       {.packets = {"13 {m} 00 00 ff", "0e"}, .vitals = {"m gone", "n 100/100 0/0"}, .events = {"died m"}}},
  };
  // clang-format on
  for (const SpellProcCase& row : cases) ExpectProcCase(row.c, row.want);
}

// The row asks for 7 mana and power 9, yet c with 0 MP is not refused and the effect shows v=0 and
// d=100: when spell is false the cost, power and 40-tick duration are not applied.
TEST(ZA_StunSpellProc, AnActionThatIsNoSpellLastsAHundredTicksWithValue0) {
  ProcCaseAction skill = StunSpellRow(7);
  skill.spell = false;
  skill.power = 9;
  ExpectProcCase({.pins = "the stun's procedure behind a skill: free, the default duration and value",
                  .action = skill,
                  .objects = {{.name = "c"}}},
                 {.packets = {"29 {c} {c} 00 05 00 00 00 64", "19"},
                  .vitals = {"c 100/100 0/0"},
                  .effects = {"c 237@7 v=0 d=100 p=10 pic=c/5"},
                  .events = {"spelled c 기절"}});
}

// TakeDamage drops m to 0 HP; at 999 ms it is marked dead with no event, at 1000 ms the single
// "died m" appears, and 5000 ms more leave still one such event, so the death does not repeat.
TEST(ZA_StunSpellProc, ARefusedStunEndsInOneDeathAThousandMillisecondsLater) {
  ProcCaseRunner runner(StunCase("pumped by hand", SpellWith(StunVictim(), [](auto& o) { o.canBeTargeted = false; })));
  runner.Object(0)->TakeDamage(nullptr, 100, 0, true);
  runner.Time().Pump(999);
  ProcCaseResult r = runner.Collect();
  EXPECT_EQ(r.vitals[0], "m 0/100 0/0 dead");
  EXPECT_TRUE(r.events.empty());
  runner.Time().Pump(1);
  EXPECT_EQ(runner.Collect().events, std::vector<std::string>{"died m"});
  runner.Time().Pump(5000);
  EXPECT_EQ(runner.Collect().events, std::vector<std::string>{"died m"});
}

// A grouped player takes the same coma effect as a monster; after 5000 ms it still holds 0 HP
// rather than being gone, and it gets no message of any kind.
TEST(ZA_StunSpellProc, AGroupedPlayerFallsIntoComaAndIsToldNothing) {
  ProcCaseRunner runner(
      {.pins = "player",
       .action = StunSpellRow(),
       .objects = {{.name = "p", .kind = SpellCaseKind::kPlayer, .group = 1}, {.name = "n", .x = 12, .group = 1}},
       .how = ProcCase::How::kExhaust,
       .pumpMs = 5000});
  const ProcCaseResult r = runner.Run();
  EXPECT_EQ(r.effects, std::vector<std::string>{"p 237@7 v=0 d=40 p=10 pic=p/5"});
  EXPECT_EQ(r.events, std::vector<std::string>{"spelled p 기절"});
  EXPECT_EQ(r.vitals[0], "p 0/100 0/0");
  EXPECT_EQ(r.messages.count("p"), 0u) << "no cast line for the stun";
}

// Drives the player's cast and basic attack through the client request handlers instead of
// ExpectProcCase, so the slot and target decoding is covered too.
TEST(ZA_AttackSpellProc, ThePlayersCastAndAttackPacketsReachTheRealProcedures) {
  ProcCaseAction plain{.key = "PlainAttackSkill", .spell = false, .name = "기본공격", .motion = 1, .targetEffect = 1};
  ProcCaseRunner runner(
      {.pins = "client packets",
       .action = AttackSpellRow(),
       .others = {plain},
       .objects = {{.name = "p", .kind = SpellCaseKind::kPlayer, .mp = 50, .maxMP = 50, .attackNature = 1},
                   {.name = "m", .kind = SpellCaseKind::kMonster, .y = 11, .defenceNature = 4}},
       .draws = {50}});
  ZA_LivingObject* p = runner.Object(0);
  ZA_LivingObject* m = runner.Object(1);
  ASSERT_TRUE(p->AddSpell(runner.CreateSpell("fire")));
  ASSERT_TRUE(p->AddSkill(runner.CreateSkill("기본공격")));
  // Cast request: spell slot 1 on the wire, then the target id and cell.
  const uint32_t id = m->GetId();
  // Slot 1 follows the 0F byte, the target id goes high byte first, and the last four bytes give
  // the cell (10, 11) the same way.
  const uint8_t cast[] = {0x0F, 0x01, uint8_t(id >> 24), uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id), 0, 10,
                          0,    11};
  runner.User().HandleCastSpell(cast, sizeof cast);
  // 10 mana through armour 0 and nature 2 on 4 (80 percent): 4.
  EXPECT_EQ(m->GetHP(), 96);
  EXPECT_EQ(p->GetMP(), 40);
  runner.Time().Pump(500);
  const uint8_t attack[] = {0x13};
  runner.User().HandleBasicAttack(attack, sizeof attack);
  // Power 36 through armour 0, nature 1 on 4: 18.
  EXPECT_EQ(m->GetHP(), 78);
  const ProcCaseResult r = runner.Collect();
  EXPECT_EQ(r.events, std::vector<std::string>{"spelled m fire"});
  // The one queued draw, 50, is used up by the exchange.
  EXPECT_EQ(r.drawsLeft, 0u);
  // 4e hex is 78, the HP after the basic attack, and that packet is expected exactly once.
  EXPECT_EQ(std::count(r.packets.begin(), r.packets.end(), "13 {m} 00 4e ff"), 1);
}

// Only the heal's procedure gives the heal class; the attack and stun procedures, and a null
// procedure, give the other class.
TEST(ZA_SpellData, TheSpellClassComesFromTheProcedure) {
  ZA_ActionProcRegistry registry;
  struct Case {
    const char* key;
    int32_t spellClass;
  };
  for (const Case& c : {Case{"HealSpell", ZA_SpellData::kHealClass}, Case{"AttackSpell", ZA_SpellData::kOtherClass},
                        Case{"StunSpell", ZA_SpellData::kOtherClass}}) {
    ZA_ActionProc* proc = registry.Get(c.key);
    ASSERT_NE(proc, nullptr) << c.key;
    EXPECT_EQ(ZA_SpellData(proc, c.key).spellClass, c.spellClass) << c.key;
  }
  EXPECT_EQ(ZA_SpellData(nullptr, "HealSpell").spellClass, ZA_SpellData::kOtherClass) << "no procedure";
}
