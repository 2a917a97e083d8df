// The skill procedures with their real flows on the case runner's map: the
// plain attack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_LivingTexts.h"
#include "support/ProcCaseRunner.h"

namespace {

using PlainCaseKind = ProcCaseObject::Kind;

// The basic attack of the sample data: effect 1 on the target, motion 1,
// sound 1, the cell in front.
ProcCaseAction PlainAttackRow(uint8_t area = 0) {
  // Defaults to area 0; the self-hit case passes area 1, which holds the user's own cell as well.
  return {.key = "PlainAttackSkill",
          .spell = false,
          .name = "기본공격",
          .area = area,
          .motion = 1,
          .motionTime = 300,
          .sound = 1,
          .targetEffect = 1};
}

// The attacker at (10, 10) facing down, with attack power 15 and attack
// nature 1.
ProcCaseObject PlainAttacker() { return {.name = "a", .attackNature = 1, .attackPower = 15}; }
// A monster in front of it, of defence nature 4: nature 1 on 4 is 100 percent.
ProcCaseObject PlainVictim() { return {.name = "m", .kind = PlainCaseKind::kMonster, .y = 11, .defenceNature = 4}; }

// Takes the object by value, applies the change to that copy and returns it, so a case can tweak
// one field of a default object inline.
template <class Change>
ProcCaseObject PlainWith(ProcCaseObject o, Change change) {
  change(o);
  return o;
}

// The observer call for a type 1 message, as the runner records it.
std::string PlainMessage(const char* text) { return std::string("OnMessage(1,") + text + ")"; }

// One row: the case to run and the result it must produce.
struct PlainAttackCase {
  ProcCase c;
  ProcCaseResult want;
};

}  // namespace

// Each row goes through ExpectProcCase against its packets, messages, vitals and effects. Through
// armour 0 the damage is half the power before nature: 15 gives 7.5, rounded to even 8; the
// player's 36 gives 18, leaving 82 (00 52); a monster's step of 12 gives 6, leaving 94 (00 5e). A
// player's basic attack opens with 48, even when sleep stops it, and a monster's hit on the player
// adds 08 after the bar.
TEST(ZA_PlainAttackSkillProc, Cases) {
  using namespace za_action_texts;
  // The picture on m drawn by a; a hit that lands is followed by a 13 packet whose two bytes after
  // the name are the HP left, as in the vitals: 00 5c is 92 after 8 of 100, 00 5d is 93 after 90
  // percent of 8 rounded to 7, 00 59 is 89 after 140 percent of 8 rounded to 11.
  const std::string hitM = "29 {m} {a} 00 01 00 00 00 64";
  // Immunity on the victim alone blocks the hit and tells both sides; together with reflection on
  // the victim, the reflection wins, and immunity on the attacker then blocks the reflected hit.
  const ProcCaseEffect physicalImmune{290};
  // With reflection the attacker gets only the reflected notice and takes the hit itself: its
  // vitals fall to 92 while m stays at 100.
  const ProcCaseEffect reflectsDamage{308};
  // clang-format off
  const PlainAttackCase cases[] = {
      {{.pins = "a monster in front: power 15 through armour 0 is 7.5, rounded to even 8",
        .action = PlainAttackRow(),
        .objects = {PlainAttacker(), PlainVictim()}},
       {.packets = {"1a", "19", hitM, "13 {m} 00 5c ff"}, .vitals = {"a 100/100 0/0", "m 92/100 0/0"}}},
      {{.pins = "armour -100 lets nothing through; the bar is still shown",
        .action = PlainAttackRow(),
        .objects = {PlainAttacker(), PlainWith(PlainVictim(), [](auto& o) { o.armour = -100; })}},
       {.packets = {"1a", "19", hitM, "13 {m} 00 64 ff"}, .vitals = {"a 100/100 0/0", "m 100/100 0/0"}}},
      {{.pins = "attack nature 2 on defence nature 5: 90 percent of 8",
        .action = PlainAttackRow(),
        .objects = {PlainWith(PlainAttacker(), [](auto& o) { o.attackNature = 2; }),
                    PlainWith(PlainVictim(), [](auto& o) { o.defenceNature = 5; })}},
       {.packets = {"1a", "19", hitM, "13 {m} 00 5d ff"}, .vitals = {"a 100/100 0/0", "m 93/100 0/0"}}},
      {{.pins = "nobody in front: the motion and the sound only",
        .action = PlainAttackRow(),
        .objects = {PlainAttacker(), PlainWith(PlainVictim(), [](auto& o) { o.x = 15; })}},
       {.packets = {"1a", "19"}, .vitals = {"a 100/100 0/0", "m 100/100 0/0"}}},
      {{.pins = "a physically immune target blocks the hit",
        .action = PlainAttackRow(),
        .objects = {PlainAttacker(), PlainWith(PlainVictim(), [&](auto& o) { o.effects = {physicalImmune}; })}},
       {.packets = {"1a", "19", hitM},
        .messages = {{"a", {PlainMessage(kBlocked)}}, {"m", {PlainMessage(kYouBlocked)}}},
        .vitals = {"a 100/100 0/0", "m 100/100 0/0"},
        .effects = {"m 290@10 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "a target that reflects hits sends the damage back, worked out on its own armour",
        .action = PlainAttackRow(),
        .objects = {PlainWith(PlainAttacker(), [](auto& o) { o.armour = 100; }),
                    PlainWith(PlainVictim(), [&](auto& o) { o.effects = {reflectsDamage}; })}},
       {.packets = {"1a", "19", hitM, "13 {a} 00 5c ff"},
        .messages = {{"a", {PlainMessage(kDamageReflected)}}},
        .vitals = {"a 92/100 0/0", "m 100/100 0/0"},
        .effects = {"m 308@11 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "a target both reflecting and immune: the attacker takes the hit",
        .action = PlainAttackRow(),
        .objects = {PlainAttacker(),
                    PlainWith(PlainVictim(), [&](auto& o) { o.effects = {physicalImmune, reflectsDamage}; })}},
       {.packets = {"1a", "19", hitM, "13 {a} 00 5c ff"},
        .messages = {{"a", {PlainMessage(kDamageReflected)}}},
        .vitals = {"a 92/100 0/0", "m 100/100 0/0"},
        .effects = {"m 290@10 v=0 d=100 p=1 pic=0/0", "m 308@11 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "reflected onto an immune attacker: only 'you blocked' to the attacker",
        .action = PlainAttackRow(),
        .objects = {PlainWith(PlainAttacker(), [&](auto& o) { o.effects = {physicalImmune}; }),
                    PlainWith(PlainVictim(), [&](auto& o) { o.effects = {physicalImmune, reflectsDamage}; })}},
       {.packets = {"1a", "19", hitM},
        .messages = {{"a", {PlainMessage(kYouBlocked)}}},
        .vitals = {"a 100/100 0/0", "m 100/100 0/0"},
        .effects = {"a 290@10 v=0 d=100 p=1 pic=0/0", "m 290@10 v=0 d=100 p=1 pic=0/0",
                    "m 308@11 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "a target that may not be targeted is passed over",
        .action = PlainAttackRow(),
        .objects = {PlainAttacker(), PlainWith(PlainVictim(), [](auto& o) { o.canBeTargeted = false; })}},
       {.packets = {"1a", "19"}, .vitals = {"a 100/100 0/0", "m 100/100 0/0"}}},
      {{.pins = "area 1 holds the user's own cell: the user hits itself first (nature 1 on 0: 140 percent of 8)",
        .action = PlainAttackRow(1),
        .objects = {PlainAttacker(), PlainVictim()}},
       {.packets = {"1a", "19", "29 {a} {a} 00 01 00 00 00 64", "13 {a} 00 59 ff", hitM, "13 {m} 00 5c ff"},
        .vitals = {"a 89/100 0/0", "m 92/100 0/0"}}},
      {{.pins = "a sleeping attacker is told so and nothing else happens",
        .action = PlainAttackRow(),
        .objects = {PlainWith(PlainAttacker(), [](auto& o) { o.effects = {{202, 2}}; }), PlainVictim()}},
       {.messages = {{"a", {PlainMessage(za_texts::kSleepMessage)}}},
        .vitals = {"a 100/100 0/0", "m 100/100 0/0"},
        .effects = {"a 202@5 v=2 d=100 p=1 pic=0/0"}}},
      {{.pins = "an attacker on no map does nothing",
        .action = PlainAttackRow(),
        .objects = {PlainWith(PlainAttacker(), [](auto& o) { o.onMap = false; }), PlainVictim()}},
       {.vitals = {"a 100/100 0/0", "m 100/100 0/0"}}},
      {{.pins = "the player's basic attack: power 36 (no critical: draw 50 of dexterity 10) through armour 0",
        .action = PlainAttackRow(),
        .objects = {{.name = "p", .kind = PlainCaseKind::kPlayer, .attackNature = 1}, PlainVictim()},
        .how = ProcCase::How::kBasicAttack,
        .draws = {50}},
       {.packets = {"48", "1a", "19", "29 {m} {p} 00 01 00 00 00 64", "13 {m} 00 52 ff"},
        .vitals = {"p 100/100 0/0", "m 82/100 0/0"}}},
      {{.pins = "a monster's blow hits the player: a drawn damage step of 12 through armour 0",
        .action = PlainAttackRow(),
        .objects = {{.name = "m", .kind = PlainCaseKind::kMonster, .attackNature = 1, .attackPower = 12},
                    {.name = "p", .kind = PlainCaseKind::kPlayer, .y = 11, .defenceNature = 4}},
        .how = ProcCase::How::kBasicAttack,
        .draws = {0}},
       {.packets = {"1a", "19", "29 {p} {m} 00 01 00 00 00 64", "13 {p} 00 5e ff", "08"},
        .vitals = {"m 100/100 0/0", "p 94/100 0/0"}}},
      {{.pins = "a sleeping player is told so with message type 1 (its pending cast cancelled first)",
        .action = PlainAttackRow(),
        .objects = {{.name = "p", .kind = PlainCaseKind::kPlayer, .effects = {{202, 2}}}, PlainVictim()},
        .how = ProcCase::How::kBasicAttack},
       {.packets = {"48"},
        .messages = {{"p", {std::string("SendMessage(1,") + za_texts::kSleepMessage + ")"}}},
        .vitals = {"p 100/100 0/0", "m 100/100 0/0"},
        .effects = {"p 202@5 v=2 d=100 p=1 pic=0/0"}}},
  };
  // clang-format on
  for (const PlainAttackCase& row : cases) ExpectProcCase(row.c, row.want);
}
