// The skills that cast spells, with the real skill and spell flows on the
// case runner's map: each with its spell definition present and absent, the
// poison after a blocked hit, a user short of the spell's mana, and the
// self skills' picture after the spell.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_ActionProcRegistry.h"
#include "Adventure/ZA_SpellSkillProcs.h"
#include "support/ProcCaseRunner.h"

namespace {

using SpellSkillKind = ProcCaseObject::Kind;

// Pairs one runner case with the whole result it must produce; the last loop of the test hands
// both to ExpectProcCase.
struct SpellSkillCase {
  ProcCase c;
  ProcCaseResult want;
};

// The skill: motion 1, sound 1, picture 1 on the one target in front.
ProcCaseAction SpellSkillRow(const char* key) {
  // A skill row (spell false) with no mana cost of its own, so the only MP any case loses is the
  // spell row's cost of 5.
  return {.key = key, .spell = false, .name = "기술", .motion = 1, .sound = 1, .targetEffect = 1, .damagePercent = 50};
}
// The spell it casts: "주문", cost 5, 100 ticks, power 3, motion 4, sound 2,
// picture 6.
ProcCaseAction SpellSkillSpell(const char* key) {
  // The key passed in is what the skill looks for: a skill finds its spell only when a row of that
  // key is among the case's others, and a row of another spell's key does nothing.
  return {.key = key, .name = "주문", .motion = 4, .sound = 2, .targetEffect = 6, .manaCost = 5, .duration = 100,
          .power = 3};
}
// The user at (10, 10) facing down, attack power 20, 50 MP.
ProcCaseObject SpellSkillUser(std::vector<ProcCaseEffect> effects = {}) {
  // Starting MP equals the maximum, so the user's vitals read 50/50 when no spell is cast and
  // 45/50 after one cast at cost 5.
  return {.name = "a", .mp = 50, .maxMP = 50, .attackNature = 1, .attackPower = 20, .effects = std::move(effects)};
}
// The monster in front, armour 100, defence nature 4 (all of 13 goes in).
ProcCaseObject SpellSkillVictim(std::vector<ProcCaseEffect> effects = {}) {
  return {.name = "m",
          .kind = SpellSkillKind::kMonster,
          .y = 11,
          .armour = 100,
          .defenceNature = 4,
          .effects = std::move(effects)};
}

// Builds the text an expected message is written as, for example type 1 with the cast text giving
// OnMessage(1,주문을 외웠습니다).
std::string SpellSkillMessage(int type, const std::string& text) {
  return "OnMessage(" + std::to_string(type) + "," + text + ")";
}

// Expected picture packets on the monster: the first comes with the skill row's own show, the
// second closes the spell's flow; the two strings differ in one byte only.
const std::string kSpellSkillPictureOnM = "29 {m} {a} 00 01 00 00 00 64";
const std::string kSpellSkillSpellOnM = "29 {m} {a} 00 06 00 00 00 64";
// The caster gets the cast notice as type 1 and the target the casting line as type 3; the
// self-skill cases, which have no second object, expect only the first.
const std::string kSpellSkillCast = SpellSkillMessage(1, std::string("주문") + "을 외웠습니다");
const std::string kSpellSkillCastsOnM = SpellSkillMessage(3, std::string("a(이/가) ") + "주문" + "을(를) 겁니다.");

}  // namespace

// Each key must give a registered proc of exactly the listed class and type code, and be either a
// self skill or a target skill.
TEST(ZA_SpellSkillProcs, KeysResolveToTheirClasses) {
  struct Key {
    const char* key;
    const std::type_info& cls;
    int32_t type;
    bool self;
  };
  const Key keys[] = {{"FreezeSkill", typeid(ZA_FreezeSkillProc), 5, false},
                      {"RemoveFreezeSkill", typeid(ZA_RemoveFreezeSkillProc), 6, true},
                      {"PhysicalImmortalSkill", typeid(ZA_PhysicalImmortalSkillProc), 7, true},
                      {"PoisonAttackSkill", typeid(ZA_PoisonAttackSkillProc), 15, false},
                      {"FreezeAttackSkill", typeid(ZA_FreezeAttackSkillProc), 17, false}};
  // One registry serves every key in the table.
  ZA_ActionProcRegistry registry;
  for (const Key& k : keys) {
    SCOPED_TRACE(k.key);
    ZA_ActionProc* proc = registry.Get(k.key);
    // ASSERT ends the whole test at the first missing key, since the checks below dereference
    // proc.
    ASSERT_NE(proc, nullptr);
    // typeid on the dereferenced pointer yields the dynamic class, so a proc of a class derived
    // from the listed one would not match.
    EXPECT_EQ(typeid(*proc), k.cls);
    EXPECT_EQ(proc->TypeCode(), k.type);
    // Together with the next check this makes each proc exactly one of the two kinds, as the
    // table's self column says.
    EXPECT_EQ(dynamic_cast<ZA_SelfSkillProc*>(proc) != nullptr, k.self);
    EXPECT_EQ(dynamic_cast<ZA_TargetSkillProc*>(proc) != nullptr, !k.self);
  }
}

TEST(ZA_SpellSkillProcs, EachSkillCastsItsSpell) {
  // The target skills: the skill's motion, sound and picture, then the
  // spell's own single-target flow with the user as caster.
  const std::vector<std::string> onTargetPackets = {"1a", "19", kSpellSkillPictureOnM, "1a", "19",
                                                    "13 {m} 00 64 ff", kSpellSkillSpellOnM};
  // Shared by both target rows: the spell takes 5 of the user's 50 MP and leaves the monster's
  // vitals as they were; only the added effect differs, and it is filled in per row.
  const ProcCaseResult onTarget = {
      .packets = onTargetPackets,
      .messages = {{"a", {kSpellSkillCast}}, {"m", {kSpellSkillCastsOnM}}},
      .vitals = {"a 100/100 45/50", "m 100/100 0/0"},
      .events = {"spelled m 주문"}};
  // Filled in three parts: the two target rows, the fixed cases in more, then every skill without
  // a spell row. In more, the poison attack lands its hit first (the monster goes from 100 to 87
  // HP) and casts afterwards; against a target already holding effect 290 the hit is blocked with
  // a message to each side, yet the poison is still added beside it; with mp 4 against a cost of 5
  // only the no-mana message follows the skill's show and MP stays 4.
  std::vector<SpellSkillCase> cases;
  struct TargetRow {
    const char* skill;
    const char* spell;
    const char* effect;
  };
  // The freeze skill adds code 219 in slot 6 and the freeze attack code 202 in slot 5, each
  // carrying the spell row's power 3 as v and its duration 100 as d.
  const TargetRow targetRows[] = {{"FreezeSkill", "SkillFreezeSpell", "m 219@6 v=3 d=100 p=1 pic=m/6"},
                                  {"FreezeAttackSkill", "SkillSleepSpell", "m 202@5 v=3 d=100 p=1 pic=m/6"}};
  for (const TargetRow& row : targetRows) {
    // Copied per row, so setting the effect here leaves the shared onTarget untouched for the next
    // row.
    ProcCaseResult want = onTarget;
    want.effects = {row.effect};
    cases.push_back({{.pins = row.skill,
                      .action = SpellSkillRow(row.skill),
                      .others = {SpellSkillSpell(row.spell)},
                      .objects = {SpellSkillUser(), SpellSkillVictim()}},
                     want});
  }
  // clang-format off
  const SpellSkillCase more[] = {
      {{.pins = "kept: the freeze attack casts the sleep, not the freeze (a freeze row alone does nothing)",
        .action = SpellSkillRow("FreezeAttackSkill"),
        .others = {SpellSkillSpell("SkillFreezeSpell")},
        .objects = {SpellSkillUser(), SpellSkillVictim()}},
       {.packets = {"1a", "19", kSpellSkillPictureOnM}, .vitals = {"a 100/100 50/50", "m 100/100 0/0"}}},
      {{.pins = "the poison attack: 13 damage, then the poison",
        .action = SpellSkillRow("PoisonAttackSkill"),
        .others = {SpellSkillSpell("SkillPoisonSpell")},
        .objects = {SpellSkillUser(), SpellSkillVictim()}},
       {.packets = {"1a", "19", kSpellSkillPictureOnM, "13 {m} 00 57 ff", "1a", "19", "13 {m} 00 57 ff",
                    kSpellSkillSpellOnM},
        .messages = {{"a", {kSpellSkillCast}}, {"m", {kSpellSkillCastsOnM}}},
        .vitals = {"a 100/100 45/50", "m 87/100 0/0"},
        .effects = {"m 133@1 v=3 d=100 p=8 pic=m/6"},
        .events = {"spelled m 주문"}}},
      {{.pins = "the poison attack on a physically immune target: no damage, poisoned all the same",
        .action = SpellSkillRow("PoisonAttackSkill"),
        .others = {SpellSkillSpell("SkillPoisonSpell")},
        .objects = {SpellSkillUser(), SpellSkillVictim({{290}})}},
       {.packets = {"1a", "19", kSpellSkillPictureOnM, "1a", "19", "13 {m} 00 64 ff", kSpellSkillSpellOnM},
        .messages = {{"a", {SpellSkillMessage(1, za_action_texts::kBlocked), kSpellSkillCast}},
                     {"m", {SpellSkillMessage(1, za_action_texts::kYouBlocked), kSpellSkillCastsOnM}}},
        .vitals = {"a 100/100 45/50", "m 100/100 0/0"},
        .effects = {"m 133@1 v=3 d=100 p=8 pic=m/6", "m 290@10 v=0 d=100 p=1 pic=0/0"},
        .events = {"spelled m 주문"}}},
      {{.pins = "the poison attack without a poison row: the hit alone",
        .action = SpellSkillRow("PoisonAttackSkill"),
        .objects = {SpellSkillUser(), SpellSkillVictim()}},
       {.packets = {"1a", "19", kSpellSkillPictureOnM, "13 {m} 00 57 ff"},
        .vitals = {"a 100/100 50/50", "m 87/100 0/0"}}},
      {{.pins = "kept: a user short of the spell's mana is told so; the skill's own show stands",
        .action = SpellSkillRow("FreezeSkill"),
        .others = {SpellSkillSpell("SkillFreezeSpell")},
        .objects = {[] { auto o = SpellSkillUser(); o.mp = 4; return o; }(), SpellSkillVictim()}},
       {.packets = {"1a", "19", kSpellSkillPictureOnM},
        .messages = {{"a", {SpellSkillMessage(1, za_action_texts::kNoMana)}}},
        .vitals = {"a 100/100 4/50", "m 100/100 0/0"}}},
      {{.pins = "the thaw: the user's freeze ends, the picture on it after the spell's",
        .action = SpellSkillRow("RemoveFreezeSkill"),
        .others = {SpellSkillSpell("RemoveFreezeSelfSpell")},
        .objects = {SpellSkillUser({{219}})}},
       {.packets = {"1a", "19", "1a", "29 {a} {a} 00 06 00 00 00 64", "19", "29 {a} {a} 00 01 00 00 00 64"},
        .messages = {{"a", {kSpellSkillCast}}},
        .vitals = {"a 100/100 45/50"},
        .events = {"spelled a 주문"}}},
      {{.pins = "the physical immunity on the user, its picture after the spell's",
        .action = SpellSkillRow("PhysicalImmortalSkill"),
        .others = {SpellSkillSpell("PhysicalImmortalSpell")},
        .objects = {SpellSkillUser()}},
       {.packets = {"1a", "19", "1a", "19", "13 {a} 00 64 ff", "29 {a} {a} 00 06 00 00 00 64",
                    "29 {a} {a} 00 01 00 00 00 64"},
        .messages = {{"a", {kSpellSkillCast}}},
        .vitals = {"a 100/100 45/50"},
        .effects = {"a 290@10 v=3 d=100 p=1 pic=0/0"},
        .events = {"spelled a 주문"}}},
  };
  // clang-format on
  cases.insert(cases.end(), std::begin(more), std::end(more));
  // Without a row of the spell's key: the skill's own show and nothing else.
  for (const char* key : {"FreezeSkill", "FreezeAttackSkill"})
    cases.push_back({{.pins = key, .action = SpellSkillRow(key), .objects = {SpellSkillUser(), SpellSkillVictim()}},
                     {.packets = {"1a", "19", kSpellSkillPictureOnM}, .vitals = {"a 100/100 50/50", "m 100/100 0/0"}}});
  // The thaw and immunity cases in more show a self skill sending its own picture on the user only
  // after the spell's packets; without a spell row that picture is all that follows the motion and
  // sound, and the user keeps all 50 MP.
  for (const char* key : {"RemoveFreezeSkill", "PhysicalImmortalSkill"})
    cases.push_back({{.pins = key, .action = SpellSkillRow(key), .objects = {SpellSkillUser()}},
                     {.packets = {"1a", "19", "29 {a} {a} 00 01 00 00 00 64"}, .vitals = {"a 100/100 50/50"}}});
  // Every case, the fixed ones and the generated ones alike, is checked against the packets,
  // messages, vitals, effects and events of its result.
  for (const SpellSkillCase& row : cases) ExpectProcCase(row.c, row.want);
}
