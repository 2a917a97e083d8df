// The damaging skill procedures with the real target skill flow on the case
// runner's map: the skill damage rule, the weapon check, the stab from
// behind and the HP sacrifices.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_ActionProcRegistry.h"
#include "Adventure/ZA_DamageSkillProcs.h"
#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_LivingTexts.h"
#include "support/formats/AdventureSampleData.h"
#include "support/ProcCaseRunner.h"

namespace {

using DamageSkillKind = ProcCaseObject::Kind;

// A skill row of the key: motion 1, sound 1, effect 1 on each target.
ProcCaseAction DamageSkillRow(const char* key, uint8_t area = 0, int32_t percent = 100) {
  // Every case builds its action here, so only the key, the area and the damage percentage vary.
  // spell stays false, so ZA_ApplySkillPercent scales the damage by the percentage: 50 turns 40
  // into 20, and the default of 100 leaves it unchanged.
  return {.key = key,
          .spell = false,
          .name = "skill",
          .area = area,
          .motion = 1,
          .motionTime = 300,
          .sound = 1,
          .targetEffect = 1,
          .damagePercent = percent};
}

// The user at (10, 10) facing down with attack power 20 and attack nature 1.
ProcCaseObject DamageSkillUser() { return {.name = "a", .attackNature = 1, .attackPower = 20}; }
// A monster in front of it with armour 100 (the whole power goes through)
// and defence nature 4: nature 1 on 4 is 100 percent.
ProcCaseObject DamageSkillVictim(std::string name = "m", uint16_t x = 10, uint16_t y = 11) {
  // The default spot is directly below the user, the tile it faces. Cases that put the victim at
  // (15, 15) move it out of reach, so a use that passes its checks shows no hit.
  return {.name = std::move(name), .kind = DamageSkillKind::kMonster, .x = x, .y = y, .armour = 100, .defenceNature = 4};
}

// Takes the object by value, applies the change and returns the copy. One case can alter a
// factory's object, or a shared one such as player, without touching any other case.
template <class Change>
ProcCaseObject DamageSkillWith(ProcCaseObject o, Change change) {
  change(o);
  return o;
}

// Builds the text the case runner records for a message sent to an object, type 1 by default. The
// weapon check's refusal is recorded as SendMessage(3, ...) instead, so it is built separately.
std::string DamageSkillMessage(const char* text, int type = 1) {
  return "OnMessage(" + std::to_string(type) + "," + text + ")";
}

// Aggregate order matters: the rows below fill slot and weapon by position after the expected
// result, as in "2" or "-1, "목검"".
struct DamageSkillCase {
  ProcCase c;
  ProcCaseResult want;
  // The slot the used skill sits in (-1: none).
  int32_t slot = -1;
  // The sample weapon worn by the player (object 0) before the use, or "".
  std::string weapon = "";
};

// ExpectProcCase with the case's slot and the player's weapon set first.
void ExpectDamageSkillCase(const DamageSkillCase& row) {
  // pins is a plain const char*, so every string it points to must outlive this call. The looped
  // tests keep theirs in a vector for that reason.
  SCOPED_TRACE(row.c.pins);
  ProcCaseRunner runner(row.c);
  // The slot is set only when the action is a ZA_Skill. -1 means no slot, and then no cool-down
  // packet is expected.
  if (auto* skill = dynamic_cast<ZA_Skill*>(runner.Action())) skill->SetSlot(row.slot);
  if (!row.weapon.empty()) {
    // Loads the sample item table into the singleton before an item is created by name. Without it
    // CreateItemByName has nothing to find and the assertion below fails.
    ZA_ItemDataTable::GetInstance()->ImportText(adventure_sample::ItemTableText());
    auto* human = dynamic_cast<ZA_HumanObject*>(runner.Object(0));
    ASSERT_NE(human, nullptr);
    // Object 0 must be a ZA_HumanObject; the weapon rows always put the player first.
    auto* piece = dynamic_cast<ZA_EquipObject*>(ZA_ItemObjectMan::GetInstance()->CreateItemByName(row.weapon));
    ASSERT_NE(piece, nullptr) << row.weapon;
    // The staff and the knuckles are made for one class each.
    if (const ZA_EquipData* d = piece->GetEquipDefinition(); d && d->requiredClass > 0)
      human->SetClass(static_cast<uint8_t>(d->requiredClass));
    // Equipping produces packets and server calls of its own. Clearing both afterwards leaves only
    // what the skill use produces for the comparison below.
    ASSERT_TRUE(human->PutOnEquipment(piece, false)) << row.weapon;
    runner.Packets().Clear();
    runner.Server().calls.clear();
  }
  // Each field is compared on its own, so a failure names which of packets, messages, vitals,
  // effects or events differs.
  const ProcCaseResult got = runner.Run();
  EXPECT_EQ(got.packets, row.want.packets);
  EXPECT_EQ(got.messages, row.want.messages);
  EXPECT_EQ(got.vitals, row.want.vitals);
  EXPECT_EQ(got.effects, row.want.effects);
  EXPECT_EQ(got.events, row.want.events);
  // Scripted random draws must all be consumed. A case that scripts a draw the use never makes
  // fails here, even if every other output matches.
  EXPECT_EQ(got.drawsLeft, 0u) << "every scripted draw is used";
}

}  // namespace

// Looks each key up in a fresh registry and checks its type code and that it is handled by the
// target skill flow. Three keys are also checked for their own subclasses.
TEST(ZA_DamageSkillProcs, KeysResolveToTheirClasses) {
  struct Key {
    const char* key;
    int32_t type;
  };
  // Keys must match exactly. "QuadAttackSKill" keeps its capital K, and a lookup with any other
  // spelling returns null.
  const Key keys[] = {{"WindBladeSkill", 2},  {"MegaBladeSkill", 3},  {"MadSoulAttackSkill", 4},
                      {"QuadAttackSKill", 8}, {"TwistStabSkill", 9},  {"BackStabSkill", 11},
                      {"KillerInstinctSkill", 12}, {"KickSkill", 13}, {"SideKick2Skill", 16},
                      {"MagicAttackSkill", 18}, {"BloodTransferSkill", 19}};
  ZA_ActionProcRegistry registry;
  for (const Key& k : keys) {
    ZA_ActionProc* proc = registry.Get(k.key);
    ASSERT_NE(proc, nullptr) << k.key;
    EXPECT_EQ(proc->TypeCode(), k.type) << k.key;
    EXPECT_NE(dynamic_cast<ZA_TargetSkillProc*>(proc), nullptr) << k.key;
  }
  EXPECT_NE(dynamic_cast<ZA_QuadAttackSkillProc*>(registry.Get("QuadAttackSKill")), nullptr);
  EXPECT_EQ(registry.Get("QuadAttackSkill"), nullptr) << "only the capital K spelling is a key";
  EXPECT_NE(dynamic_cast<ZA_KickSkillProc*>(registry.Get("KickSkill")), nullptr);
  EXPECT_NE(dynamic_cast<ZA_BloodTransferSkillProc*>(registry.Get("BloodTransferSkill")), nullptr);
}

TEST(ZA_DamageSkillProcs, TheSkillDamageRule) {
  using namespace za_action_texts;
  // The 0x29 packet names the target first, then the user. It comes before every damage packet and
  // is also sent when the hit is blocked or misses.
  const std::string hitM = "29 {m} {a} 00 01 00 00 00 64";
  const ProcCaseEffect physicalImmune{290};
  const ProcCaseEffect reflectsDamage{308};
  // The 0x13 packet carries the target's HP as a percentage of its maximum: 0x57 is 87 for 87/100.
  // The expected vitals and the packet byte must change together.
  const std::vector<std::string> hit13 = {"1a", "19", hitM, "13 {m} 00 57 ff"};
  const std::vector<std::string> vitals13 = {"a 100/100 0/0", "m 87/100 0/0"};
  std::vector<DamageSkillCase> cases;
  // Power 20 through armour 100, half of it by the skill's percentage, 130
  // percent of that: 13.
  for (const char* key : {"WindBladeSkill", "MegaBladeSkill", "QuadAttackSKill", "TwistStabSkill", "KickSkill",
                          "SideKick2Skill", "MagicAttackSkill", "BackStabSkill"})
    cases.push_back({{.pins = key,
                      .action = DamageSkillRow(key, 0, 50),
                      .objects = {DamageSkillUser(), DamageSkillVictim()}},
                     {.packets = hit13, .vitals = vitals13}});
  // clang-format off
  const DamageSkillCase more[] = {
      {{.pins = "armour 0 lets half the power through: 10, 5, then 130 percent rounded down",
        .action = DamageSkillRow("WindBladeSkill", 0, 50),
        .objects = {DamageSkillUser(), DamageSkillWith(DamageSkillVictim(), [](auto& o) { o.armour = 0; })}},
       {.packets = {"1a", "19", hitM, "13 {m} 00 5e ff"}, .vitals = {"a 100/100 0/0", "m 94/100 0/0"}}},
      {{.pins = "attack nature 2 on defence nature 5: 90 percent of 13",
        .action = DamageSkillRow("MegaBladeSkill", 0, 50),
        .objects = {DamageSkillWith(DamageSkillUser(), [](auto& o) { o.attackNature = 2; }),
                    DamageSkillWith(DamageSkillVictim(), [](auto& o) { o.defenceNature = 5; })}},
       {.packets = {"1a", "19", hitM, "13 {m} 00 59 ff"}, .vitals = {"a 100/100 0/0", "m 89/100 0/0"}}},
      {{.pins = "area 9: every monster of the square, not the user nor an object that may not be targeted",
        .action = DamageSkillRow("WindBladeSkill", 9, 50),
        .objects = {DamageSkillUser(), DamageSkillVictim("m1", 9, 9), DamageSkillVictim("m2", 11, 10),
                    DamageSkillVictim("m3", 10, 11),
                    {.name = "x", .x = 9, .y = 11, .canBeTargeted = false}}},
       {.packets = {"1a", "19", "29 {m1} {a} 00 01 00 00 00 64", "13 {m1} 00 57 ff",
                    "29 {m2} {a} 00 01 00 00 00 64", "13 {m2} 00 57 ff",
                    "29 {m3} {a} 00 01 00 00 00 64", "13 {m3} 00 57 ff"},
        .vitals = {"a 100/100 0/0", "m1 87/100 0/0", "m2 87/100 0/0", "m3 87/100 0/0", "x 100/100 0/0"}}},
      {{.pins = "a physically immune target blocks the hit, both told",
        .action = DamageSkillRow("QuadAttackSKill", 0, 50),
        .objects = {DamageSkillUser(), DamageSkillWith(DamageSkillVictim(), [&](auto& o) { o.effects = {physicalImmune}; })}},
       {.packets = {"1a", "19", hitM},
        .messages = {{"a", {DamageSkillMessage(kBlocked)}}, {"m", {DamageSkillMessage(kYouBlocked)}}},
        .vitals = {"a 100/100 0/0", "m 100/100 0/0"},
        .effects = {"m 290@10 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "a target that reflects hits sends the damage back onto the user",
        .action = DamageSkillRow("SideKick2Skill", 0, 50),
        .objects = {DamageSkillWith(DamageSkillUser(), [](auto& o) { o.armour = 100; }),
                    DamageSkillWith(DamageSkillVictim(), [&](auto& o) { o.effects = {reflectsDamage}; })}},
       {.packets = {"1a", "19", hitM, "13 {a} 00 57 ff"},
        .messages = {{"a", {DamageSkillMessage(kDamageReflected)}}},
        .vitals = {"a 87/100 0/0", "m 100/100 0/0"},
        .effects = {"m 308@11 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "an asleep user is told so and nothing else happens",
        .action = DamageSkillRow("MagicAttackSkill", 0, 50),
        .objects = {DamageSkillWith(DamageSkillUser(), [](auto& o) { o.effects = {{202, 2}}; }), DamageSkillVictim()}},
       {.messages = {{"a", {DamageSkillMessage(za_texts::kSleepMessage)}}},
        .vitals = {"a 100/100 0/0", "m 100/100 0/0"},
        .effects = {"a 202@5 v=2 d=100 p=1 pic=0/0"}}},
      {{.pins = "a user in coma is told so and nothing else happens",
        .action = DamageSkillRow("MagicAttackSkill", 0, 50),
        .objects = {DamageSkillWith(DamageSkillUser(), [](auto& o) { o.effects = {{237}}; }), DamageSkillVictim()}},
       {.messages = {{"a", {DamageSkillMessage(za_texts::kComaMessage)}}},
        .vitals = {"a 100/100 0/0", "m 100/100 0/0"},
        .effects = {"a 237@7 v=0 d=100 p=1 pic=0/0"}}},
  };
  // clang-format on
  cases.insert(cases.end(), std::begin(more), std::end(more));
  // Each row runs on a fresh ProcCaseRunner, so no HP or effect carries over between rows.
  for (const DamageSkillCase& row : cases) ExpectDamageSkillCase(row);
}

// With a slot set, the 0x3F packet follows the hit, and it still goes out when nothing is in
// reach. Without a slot it never appears.
TEST(ZA_DamageSkillProcs, TheCoolDownGoesOutAfterEveryUseFromASlot) {
  ProcCaseAction row = DamageSkillRow("WindBladeSkill", 0, 50);
  row.delay = 80;
  // A player-kind user with no attack power set. Its damage in the first row comes from the
  // scripted draw of 99, which must be consumed.
  const ProcCaseObject player{.name = "p", .kind = DamageSkillKind::kPlayer, .armour = 100};
  // clang-format off
  const DamageSkillCase cases[] = {
      {{.pins = "slot 2, delay 80: 0x3F {1, 3, 10} after the hit (the player's power 36 through natures 0 on 4: 11)",
        .action = row, .objects = {player, DamageSkillVictim()}, .draws = {99}},
       {.packets = {"1a", "19", "29 {m} {p} 00 01 00 00 00 64", "13 {m} 00 59 ff", "3f 01 03 00 00 00 0a"},
        .vitals = {"p 100/100 0/0", "m 89/100 0/0"}},
       2},
      {{.pins = "kept: the cool-down goes out also when no target is there", .action = row,
        .objects = {player, DamageSkillVictim("m", 15, 15)}},
       {.packets = {"3f 01 03 00 00 00 0a"}, .vitals = {"p 100/100 0/0", "m 100/100 0/0"}},
       2},
      {{.pins = "a skill in no slot reports no cool-down", .action = row,
        .objects = {player, DamageSkillVictim("m", 15, 15)}},
       {.vitals = {"p 100/100 0/0", "m 100/100 0/0"}},
       -1},
  };
  // clang-format on
  for (const DamageSkillCase& c : cases) ExpectDamageSkillCase(c);
}

// ZA_ApplySkillPercent goes by whether the action is a ZA_Skill, not by its key. Each data object
// is built from a registry proc that belongs to the other kind.
TEST(ZA_DamageSkillProcs, ApplySkillPercentLeavesOtherActionsAlone) {
  // A skill row whose key is a spell's, and a spell: only a skill's data
  // carries a percentage.
  ZA_ActionProcRegistry registry;
  ZA_SkillData skillData(registry.Get("AttackSpell"), "AttackSpell");
  skillData.damagePercent = 50;
  const ZA_Skill skill(&skillData);
  // 40 * 50 / 100 = 20.
  EXPECT_EQ(ZA_ApplySkillPercent(skill, 40), 20) << "a skill row's percentage applies whatever its key";
  ZA_SpellData spellData(registry.Get("WindBladeSkill"), "WindBladeSkill");
  const ZA_Spell spell(&spellData);
  EXPECT_EQ(ZA_ApplySkillPercent(spell, 40), 40) << "an action that is no skill keeps its damage";
}

TEST(ZA_DamageSkillProcs, TheWeaponCheckOfTheTwistStabAndTheKick) {
  // The refusal goes out as type 3 through SendMessage, unlike the OnMessage texts of
  // DamageSkillMessage.
  const std::string unfit = std::string("SendMessage(3,") + za_damage_skill_texts::kWeaponNotSuitable + ")";
  const ProcCaseObject player{.name = "p", .kind = DamageSkillKind::kPlayer};
  // Nobody in reach: a use that passes the check shows as its cool-down.
  const ProcCaseObject away = DamageSkillVictim("m", 15, 15);
  struct WeaponRow {
    const char* weapon;
    bool twistStab;
    bool kick;
  };
  // Each row says whether twist stab and kick pass with that weapon worn. With no weapon the kick
  // passes and the twist stab does not; "화살" suits only the twist stab, "너클" only the kick, and
  // "목검" and "지팡이" neither.
  const WeaponRow weapons[] = {
      {"", false, true}, {"목검", false, false}, {"화살", true, false}, {"너클", false, true}, {"지팡이", false, false}};
  std::vector<DamageSkillCase> cases;
  for (const WeaponRow& w : weapons)
    for (const char* key : {"TwistStabSkill", "KickSkill"}) {
      ProcCaseAction row = DamageSkillRow(key);
      row.delay = 80;
      // Every weapon row is tried with both keys, giving ten generated cases.
      const bool passes = std::string(key) == "KickSkill" ? w.kick : w.twistStab;
      // Slot 2 and delay 80 give the same 0x3F packet as in the cool-down test. That packet is the
      // only trace of a use that passed with nobody in reach.
      DamageSkillCase c{{.pins = "", .action = row, .objects = {player, away}},
                        {.vitals = {"p 100/100 0/0", "m 100/100 0/0"}},
                        2,
                        w.weapon};
      if (passes)
        c.want.packets = {"3f 01 03 00 00 00 0a"};
      else
        c.want.messages = {{"p", {unfit}}};
      cases.push_back(c);
    }
  // The pins strings are all built before any pointer into them is taken. The vector does not grow
  // afterwards, so the c_str pointers stored in the cases stay valid.
  std::vector<std::string> pins;
  for (const DamageSkillCase& c : cases) pins.push_back(std::string(c.c.action.key) + " with '" + c.weapon + "'");
  for (size_t i = 0; i < cases.size(); ++i) cases[i].c.pins = pins[i].c_str();

  // clang-format off
  const DamageSkillCase more[] = {
      {{.pins = "kept: the weapon check comes first, so a sleeping human with a sword hears only of the weapon",
        .action = DamageSkillRow("KickSkill"),
        .objects = {DamageSkillWith(player, [](auto& o) { o.effects = {{202, 2}}; }), DamageSkillVictim()}},
       {.messages = {{"p", {unfit}}},
        .vitals = {"p 100/100 0/0", "m 100/100 0/0"},
        .effects = {"p 202@5 v=2 d=100 p=1 pic=0/0"}},
       -1, "목검"},
      {{.pins = "a sleeping human with a fitting weapon is told it sleeps",
        .action = DamageSkillRow("TwistStabSkill"),
        .objects = {DamageSkillWith(player, [](auto& o) { o.effects = {{202, 2}}; }), DamageSkillVictim()}},
       {.messages = {{"p", {std::string("SendMessage(1,") + za_texts::kSleepMessage + ")"}}},
        .vitals = {"p 100/100 0/0", "m 100/100 0/0"},
        .effects = {"p 202@5 v=2 d=100 p=1 pic=0/0"}},
       -1, "화살"},
      {{.pins = "a monster's kick and twist stab pass: a drawn damage step of 12, 130 percent",
        .action = DamageSkillRow("KickSkill"),
        .objects = {{.name = "k", .kind = DamageSkillKind::kMonster, .attackNature = 1, .attackPower = 12},
                    {.name = "v", .y = 11, .armour = 100, .defenceNature = 4}},
        .draws = {0}},
       {.packets = {"1a", "19", "29 {v} {k} 00 01 00 00 00 64", "13 {v} 00 55 ff"},
        .vitals = {"k 100/100 0/0", "v 85/100 0/0"}}},
      {{.pins = "a monster's twist stab passes",
        .action = DamageSkillRow("TwistStabSkill"),
        .objects = {{.name = "k", .kind = DamageSkillKind::kMonster, .attackNature = 1, .attackPower = 12},
                    {.name = "v", .y = 11, .armour = 100, .defenceNature = 4}},
        .draws = {0}},
       {.packets = {"1a", "19", "29 {v} {k} 00 01 00 00 00 64", "13 {v} 00 55 ff"},
        .vitals = {"k 100/100 0/0", "v 85/100 0/0"}}},
  };
  // clang-format on
  cases.insert(cases.end(), std::begin(more), std::end(more));
  for (const DamageSkillCase& row : cases) ExpectDamageSkillCase(row);
}

// The target stands still at (10, 10) while the user tries each side. Every facing 0 to 3 is tried
// against each side, sixteen cases in all.
TEST(ZA_DamageSkillProcs, TheBackStabFacingRule) {
  struct Side {
    const char* name;
    uint16_t x, y;
    uint8_t failsFacing;
  };
  // The target stands at (10, 10); the stab fails only when it looks along
  // the axis paired with the user's side.
  const Side sides[] = {{"left", 9, 10, 0}, {"right", 11, 10, 2}, {"above", 10, 9, 3}, {"below", 10, 11, 1}};
  std::vector<std::string> pins;
  std::vector<DamageSkillCase> cases;
  for (const Side& s : sides)
    for (uint8_t facing = 0; facing < 4; ++facing) {
      // Exactly one facing per side blocks the stab. The blocked stab still sends the 1a, 19 and
      // 0x29 packets but no 0x13 damage packet, and the target keeps its HP.
      const bool fails = facing == s.failsFacing;
      pins.push_back(std::string("user ") + s.name + ", target facing " + std::to_string(facing) +
                     (fails ? ": no stab" : ": stabbed"));
      // Area 1 with 50 percent gives the same 13 damage as the plain rule: 20 through armour 100,
      // halved to 10, then 130 percent.
      DamageSkillCase c{{.action = DamageSkillRow("BackStabSkill", 1, 50),
                         .objects = {DamageSkillWith(DamageSkillUser(),
                                                     [&](auto& o) {
                                                       o.x = s.x;
                                                       o.y = s.y;
                                                     }),
                                     DamageSkillWith(DamageSkillVictim("m", 10, 10),
                                                     [&](auto& o) { o.direction = facing; })}},
                        {.packets = {"1a", "19", "29 {m} {a} 00 01 00 00 00 64"},
                         .vitals = {"a 100/100 0/0", fails ? "m 100/100 0/0" : "m 87/100 0/0"}}};
      if (!fails) c.want.packets.push_back("13 {m} 00 57 ff");
      cases.push_back(c);
    }
  // Pointers into pins are taken only after the loop above has finished pushing, so no
  // reallocation can move the strings.
  for (size_t i = 0; i < cases.size(); ++i) {
    cases[i].c.pins = pins[i].c_str();
    ExpectDamageSkillCase(cases[i]);
  }
}

TEST(ZA_DamageSkillProcs, TheSacrificeSkills) {
  using namespace za_action_texts;
  const ProcCaseEffect physicalImmune{290};
  const ProcCaseEffect reflectsDamage{308};
  const std::string hitM = "29 {m} {a} 00 01 00 00 00 64";
  // The inner lambda captures hp and maxHP by reference. This is safe because DamageSkillWith
  // calls it at once, before this lambda returns.
  auto user = [](int32_t hp, int32_t maxHP = 100) {
    return DamageSkillWith(DamageSkillUser(), [&](auto& o) {
      o.hp = hp;
      o.maxHP = maxHP;
    });
  };
  // The target gets the same treatment, keeping armour 100 and defence nature 4. The mad soul
  // amount reaches it unchanged: 86 given takes 100 down to 14.
  auto target = [](int32_t hp, int32_t maxHP = 100) {
    return DamageSkillWith(DamageSkillVictim(), [&](auto& o) {
      o.hp = hp;
      o.maxHP = maxHP;
    });
  };
  // clang-format off
  const DamageSkillCase cases[] = {
      {{.pins = "mad soul at 95 HP: the target takes the 86 given up, the user keeps 9",
        .action = DamageSkillRow("MadSoulAttackSkill"), .objects = {user(95), target(100)}},
       {.packets = {"1a", "19", hitM, "13 {m} 00 0e ff", "13 {a} 00 09 ff"},
        .vitals = {"a 9/100 0/0", "m 14/100 0/0"}}},
      {{.pins = "mad soul at 9 HP: nothing to give",
        .action = DamageSkillRow("MadSoulAttackSkill"), .objects = {user(9), target(100)}},
       {.packets = {"1a", "19", hitM}, .vitals = {"a 9/100 0/0", "m 100/100 0/0"}}},
      {{.pins = "mad soul over two targets: 855 from 950, then 86 from the 95 left; the user keeps 9",
        .action = DamageSkillRow("MadSoulAttackSkill", 9),
        .objects = {user(950, 1000),
                    DamageSkillWith(target(1000, 1000), [](auto& o) { o.name = "m1"; o.x = 9; }),
                    DamageSkillWith(target(1000, 1000), [](auto& o) { o.name = "m2"; o.x = 11; })}},
       {.packets = {"1a", "19", "29 {m1} {a} 00 01 00 00 00 64", "13 {m1} 00 0e ff", "13 {a} 00 0a ff",
                    "29 {m2} {a} 00 01 00 00 00 64", "13 {m2} 00 5b ff", "13 {a} 00 01 ff"},
        .vitals = {"a 9/1000 0/0", "m1 145/1000 0/0", "m2 914/1000 0/0"}}},
      {{.pins = "mad soul on a physically immune target: the target keeps its HP, the user still gives",
        .action = DamageSkillRow("MadSoulAttackSkill"),
        .objects = {user(95), DamageSkillWith(target(100), [&](auto& o) { o.effects = {physicalImmune}; })}},
       {.packets = {"1a", "19", hitM, "13 {a} 00 09 ff"},
        .messages = {{"a", {DamageSkillMessage(kBlocked)}}, {"m", {DamageSkillMessage(kYouBlocked)}}},
        .vitals = {"a 9/100 0/0", "m 100/100 0/0"},
        .effects = {"m 290@10 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "mad soul reflected: the user takes its own 86 and keeps 9",
        .action = DamageSkillRow("MadSoulAttackSkill"),
        .objects = {user(95), DamageSkillWith(target(100), [&](auto& o) { o.effects = {reflectsDamage}; })}},
       {.packets = {"1a", "19", hitM, "13 {a} 00 09 ff", "13 {a} 00 09 ff"},
        .messages = {{"a", {DamageSkillMessage(kDamageReflected)}}},
        .vitals = {"a 9/100 0/0", "m 100/100 0/0"},
        .effects = {"m 308@11 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "killer instinct at 95 HP: (760 - 72) / 10 = 68, the user keeps 9",
        .action = DamageSkillRow("KillerInstinctSkill"), .objects = {user(95), target(100)}},
       {.packets = {"1a", "19", hitM, "13 {m} 00 20 ff", "13 {a} 00 09 ff"},
        .vitals = {"a 9/100 0/0", "m 32/100 0/0"}}},
      {{.pins = "mended: killer instinct at 2,000,000,000 HP works in 64 bits: 1,440,000,000",
        .action = DamageSkillRow("KillerInstinctSkill"),
        .objects = {user(2000000000, 2000000000), target(2000000000, 2000000000)}},
       {.packets = {"1a", "19", hitM, "13 {m} 00 1c ff", "13 {a} 00 0a ff"},
        .vitals = {"a 200000000/2000000000 0/0", "m 560000000/2000000000 0/0"}}},
      {{.pins = "blood transfer at 101 HP to a target 30 below its maximum: +30, the user keeps 71",
        .action = DamageSkillRow("BloodTransferSkill"), .objects = {user(101, 200), target(70)}},
       {.packets = {"1a", "19", hitM, "13 {m} 00 64 ff", "13 {a} 00 24 ff"},
        .vitals = {"a 71/200 0/0", "m 100/100 0/0"}}},
      {{.pins = "blood transfer at 100 HP: nothing",
        .action = DamageSkillRow("BloodTransferSkill"), .objects = {user(100, 200), target(70)}},
       {.packets = {"1a", "19", hitM}, .vitals = {"a 100/200 0/0", "m 70/100 0/0"}}},
      {{.pins = "blood transfer to a target in coma: no gain, the user loses nothing",
        .action = DamageSkillRow("BloodTransferSkill"),
        .objects = {user(150, 200), DamageSkillWith(target(70), [](auto& o) { o.effects = {{237}}; })}},
       {.packets = {"1a", "19", hitM, "13 {a} 00 4b ff"},
        .vitals = {"a 150/200 0/0", "m 70/100 0/0"},
        .effects = {"m 237@7 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "blood transfer to a target at its maximum: no gain, the user loses nothing",
        .action = DamageSkillRow("BloodTransferSkill"), .objects = {user(150, 200), target(100)}},
       {.packets = {"1a", "19", hitM, "13 {m} 00 64 ff", "13 {a} 00 4b ff"},
        .vitals = {"a 150/200 0/0", "m 100/100 0/0"}}},
  };
  // clang-format on
  for (const DamageSkillCase& row : cases) ExpectDamageSkillCase(row);
}
