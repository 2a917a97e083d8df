// Damage through armour and nature, physical and magic delivery with their
// blocks and reflections, and the tests a timed spell makes before it lands.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_Nature.h"
#include "support/FakeObserver.h"
#include "support/FakeSpelled.h"
#include "support/TestLiving.h"
#include "support/WorldTime.h"

namespace {

// A living object whose attack power and intelligence scale a test sets.
class DamageTestLiving : public TestLiving {
 public:
  using TestLiving::TestLiving;
  // Returns the power a test sets, which the damage functions use as the attacker's attack power.
  int32_t GetAttackPower() const override { return power; }
  int32_t ScaleByIntelligence(int32_t value) const override {
    // The product is taken in 64 bits and clamped, so a scale of INT32_MAX yields INT32_MAX
    // instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} * scale, INT32_MIN, INT32_MAX));
  }
  int32_t power = 0;
  int32_t scale = 1;
};

// The messages an observer was told, as "type:bytes in hex".
std::vector<std::string> DamageTestMessages(const FakeObserver& o) {
  std::vector<std::string> out;
  for (const std::string& c : o.calls) {
    // Only the observer's OnMessage calls count; every other recorded call is ignored.
    if (c.rfind("OnMessage(", 0) != 0) continue;
    const size_t comma = c.find(',');
    std::string hex;
    // The bytes after the first comma are hex-encoded, excluding the last character, which is the
    // closing parenthesis. For example, "OnMessage(1,AB)" becomes "1:4142".
    for (size_t i = comma + 1; i + 1 < c.size(); ++i) {
      static const char kDigits[] = "0123456789abcdef";
      // The unsigned cast keeps bytes above 0x7f from turning into negative digit indexes.
      const auto b = static_cast<unsigned char>(c[i]);
      hex += kDigits[b >> 4];
      hex += kDigits[b & 15];
    }
    // "OnMessage(" is 10 characters, so the type is the text from index 10 up to the comma.
    out.push_back(c.substr(10, comma - 10) + ":" + hex);
  }
  return out;
}

// The texts as the game's code page holds them.
const char kDamageTestBlocked[] = "1:b0f8b0ddc0cc20b9e6beeeb5c7befabdc0b4cfb4d9";
const char kDamageTestYouBlocked[] = "1:b0f8b0ddc0bb20b9e6beeec7dfbdc0b4cfb4d9";
const char kDamageTestDamageReflected[] = "1:b5a5b9ccc1f6b0a120b9ddbbe7b5c7befabdc0b4cfb4d9";
const char kDamageTestMagicBlocked[] = "1:b8b6b9fdb0f8b0ddc0cc20b9e6beeeb5c7befabdc0b4cfb4d9";
const char kDamageTestYouBlockedMagic[] = "1:b8b6b9fdb0f8b0ddc0bb20b9e6beeec7dfbdc0b4cfb4d9";
const char kDamageTestCancelled[] = "1:b8b6b9fdc0cc20bbf3bce2b5c7befabdc0b4cfb4d9";
const char kDamageTestReflected[] = "1:b9ddbbe7b5c7befabdc0b4cfb4d9";
const char kDamageTestAlready[] = "1:c0ccb9cc20b0c9b7c120c0d6bdc0b4cfb4d95b66616b655d";

using DamageTestStrings = std::vector<std::string>;

// Attacker and target, each 100 HP and watched.
struct DamageTestPair {
  // Both livings start at 100 HP with the case's state flags. Each has its own observer, so the
  // messages each side is told can be compared separately.
  DamageTestPair(uint32_t attackerFlags, uint32_t targetFlags) {
    attacker.Fill(100);
    target.Fill(100);
    attacker.AddStateFlags(attackerFlags);
    target.AddStateFlags(targetFlags);
    attacker.SetObserver(&attackerSees);
    target.SetObserver(&targetSees);
  }
  WorldTime time;
  DamageTestLiving attacker{0x20000001, "attacker"};
  DamageTestLiving target{0x20000002, "target"};
  FakeObserver attackerSees;
  FakeObserver targetSees;
};

}  // namespace

// The rows fit power × (100 + armour) / 200 with ties rounded to even. At armour 0, 15 → 7.5 → 8,
// 5 → 2.5 → 2 and 7 → 3.5 → 4. At armour 50, 10 → 7.5 → 8 and 6 → 4.5 → 4. INT32_MAX at armour 0
// gives 1073741823.5 → 1073741824.
TEST(ZA_ActionDamage, ArmourRoundingPercentAndNature) {
  WorldTime time;
  DamageTestLiving owner(0x20000001, "owner");
  DamageTestLiving target(0x20000002, "target");
  ZA_SkillData skillData;
  ZA_Skill skill(&skillData);
  // A skill with no owner has no attack power and gives 0.
  EXPECT_EQ(ZA_CalcBaseDamage(skill, target), 0) << "no owner";
  skill.SetOwner(&owner);

  struct Case {
    int32_t power;
    int8_t armour;
    int32_t base;
  };
  const Case cases[] = {{15, 0, 8},
                        {15, -100, 0},
                        {15, 100, 15},
                        {5, 0, 2},
                        {7, 0, 4},
                        {10, 50, 8},
                        {6, 50, 4},
                        {2, 50, 2},
                        {-15, 0, -8},
                        {20, 0, 10},
                        {INT32_MAX, 100, INT32_MAX},
                        {INT32_MIN, 100, INT32_MIN},
                        {INT32_MAX, 0, 1073741824}};
  for (const Case& c : cases) {
    owner.power = c.power;
    target.SetArmorClass(c.armour);
    EXPECT_EQ(ZA_CalcBaseDamage(skill, target), c.base) << c.power << " at " << int(c.armour);
  }

  // A skill's percentage, then 130 percent for every skill but the plain
  // attack; products never wrap.
  owner.power = 20;
  // Armour 100 makes the base equal to the power, so the base here is 20.
  target.SetArmorClass(100);
  skillData.damagePercent = 50;
  EXPECT_EQ(ZA_ApplySkillPercent(skill, 20), 10);
  // 20 at 50 percent is 10, and the 130 percent for a skill other than the plain attack makes 13.
  // With true, the result stays 10.
  EXPECT_EQ(ZA_CalcSkillDamage(owner, skill, target, false), 13);
  EXPECT_EQ(ZA_CalcSkillDamage(owner, skill, target, true), 10);
  owner.power = INT32_MAX;
  skillData.damagePercent = 1000;
  // INT32_MAX at 1000 percent and then 130 percent clamps at INT32_MAX.
  EXPECT_EQ(ZA_CalcSkillDamage(owner, skill, target, false), INT32_MAX);
  ZA_SpellData spellData;
  ZA_Spell spell(&spellData);
  spell.SetOwner(&owner);
  EXPECT_EQ(ZA_ApplySkillPercent(spell, 77), 77) << "no percentage for a spell";

  // Natures: attack 2 against defence 5 takes the table's percentage.
  owner.power = 20;
  skillData.damagePercent = 50;
  owner.SetAttackNature(2);
  target.SetDefenceNature(5);
  // The nature table is read as rows of 7, one per attack nature, so attack 2 against defence 5
  // uses entry 19.
  const int32_t natured = 13 * ZA_NatureTable[2 * 7 + 5] / 100;
  EXPECT_EQ(ZA_CalcNaturedSkillDamage(owner, skill, target, false), natured);

  // Magic: the spell's power is the nature; 258 is no nature (not 2).
  owner.scale = 3;
  target.SetArmorClass(0);
  // Intelligence scale 3 turns 5 into 15, and armour 0 halves it.
  EXPECT_EQ(ZA_CalcScaledDamage(spell, target, 5), 8);  // 15 x 0.5, halves to even
  EXPECT_EQ(ZA_CalcMagicDamage(owner, spell, target, 2, 5), 8 * ZA_NatureTable[2 * 7 + 5] / 100);
  EXPECT_EQ(ZA_CalcMagicDamage(owner, spell, target, 258, 5), 8);
  // Both 258 and -254 leave the unnatured 8, so the nature value is not reduced modulo 256 before
  // the table is used.
  EXPECT_EQ(ZA_CalcMagicDamage(owner, spell, target, -254, 5), 8);
  owner.scale = INT32_MAX;
  target.SetArmorClass(100);
  // A huge scale and power at full armour clamp at INT32_MAX instead of wrapping.
  EXPECT_EQ(ZA_CalcMagicDamage(owner, spell, target, 258, INT32_MAX), INT32_MAX);
  ZA_Spell ownerless(&spellData);
  // An ownerless spell scales nothing and gives 0.
  EXPECT_EQ(ZA_CalcScaledDamage(ownerless, target, 5), 0);
}

// Each case deals 10 to two 100 HP livings. Physical delivery heeds only kPhysicalImmortal and
// kReflectDamage. Magic delivery heeds only kImmortal, so every reflect flag leaves a magic hit on
// the target.
TEST(ZA_ActionDamage, DeliveryBlocksAndReflections) {
  constexpr uint32_t kImmune = ZA_LivingObject::kPhysicalImmortal;
  constexpr uint32_t kNoMagic = ZA_LivingObject::kImmortal;
  constexpr uint32_t kBack = ZA_LivingObject::kReflectDamage;
  constexpr uint32_t kSpellBack = ZA_LivingObject::kReflectSpell;
  struct Case {
    bool magic;
    uint32_t attackerFlags, targetFlags;
    bool delivered;
    int32_t attackerHP, targetHP;
    DamageTestStrings attackerSees, targetSees;
  };
  const Case cases[] = {
      {false, 0, 0, true, 100, 90, {}, {}},
      {false, 0, kImmune, false, 100, 100, {kDamageTestBlocked}, {kDamageTestYouBlocked}},
      {false, 0, kNoMagic, true, 100, 90, {}, {}},
      {false, 0, kSpellBack, true, 100, 90, {}, {}},
      {false, 0, kBack, true, 90, 100, {kDamageTestDamageReflected}, {}},
      // The target's own immunity does not matter once the hit turns back.
      {false, 0, kBack | kImmune, true, 90, 100, {kDamageTestDamageReflected}, {}},
      {false, kImmune, kBack, false, 100, 100, {kDamageTestYouBlocked}, {}},
      // A reflected hit is never reflected again.
      {false, kBack, kBack, true, 90, 100, {kDamageTestDamageReflected}, {}},
      {true, 0, 0, true, 100, 90, {}, {}},
      {true, 0, kNoMagic, false, 100, 100, {kDamageTestMagicBlocked}, {kDamageTestYouBlockedMagic}},
      {true, 0, kImmune, true, 100, 90, {}, {}},
      {true, 0, kBack, true, 100, 90, {}, {}},
      {true, 0, kSpellBack | kBack, true, 100, 90, {}, {}},
  };
  for (const Case& c : cases) {
    DamageTestPair p(c.attackerFlags, c.targetFlags);
    const bool delivered =
        c.magic ? ZA_DeliverMagicDamage(p.attacker, p.target, 10) : ZA_DeliverPhysicalDamage(p.attacker, p.target, 10);
    // Labels each failure with the delivery kind and both flag sets.
    const std::string where = std::string(c.magic ? "magic " : "physical ") + std::to_string(c.attackerFlags) + " on " +
                              std::to_string(c.targetFlags);
    EXPECT_EQ(delivered, c.delivered) << where;
    EXPECT_EQ(p.attacker.GetHP(), c.attackerHP) << where;
    EXPECT_EQ(p.target.GetHP(), c.targetHP) << where;
    EXPECT_EQ(DamageTestMessages(p.attackerSees), c.attackerSees) << where;
    EXPECT_EQ(DamageTestMessages(p.targetSees), c.targetSees) << where;
  }
  // Magic on oneself while immune to it: told once.
  DamageTestPair self(kNoMagic, 0);
  // Attacker and target are the same object with one observer, and the block message still arrives
  // only once.
  EXPECT_FALSE(ZA_DeliverMagicDamage(self.attacker, self.attacker, 10));
  EXPECT_EQ(DamageTestMessages(self.attackerSees), DamageTestStrings{kDamageTestYouBlockedMagic});
}

// In the rows, ResolveReflection gives 1 with the target unchanged, 2 when the spell turns to the
// caster, and 0 when both sides reflect. Only 1 leaves the target pointer alone.
TEST(ZA_ActionDamage, SpellReflectionAndEffectsAlreadyThere) {
  constexpr uint32_t kSpellBack = ZA_LivingObject::kReflectSpell;
  constexpr int32_t kCode = 31;
  struct Case {
    uint32_t casterFlags, targetFlags;
    bool casterHasEffect, targetHasEffect;
    int32_t reflection, resolved;  // results of the two rules
    bool turnsToCaster;
    DamageTestStrings casterSeesByResolve;
  };
  // An effect of the same code already on the target stops the spell (0) before any reflection.
  // When the spell turns to a caster who has it, the caster hears the reflection and then the
  // already-there message.
  const Case cases[] = {
      {0, 0, false, false, 1, 1, false, {}},
      {kSpellBack, 0, false, false, 1, 1, false, {}},
      {0, kSpellBack, false, false, 2, 2, true, {kDamageTestReflected}},
      {kSpellBack, kSpellBack, false, false, 0, 0, true, {kDamageTestCancelled}},
      {0, 0, false, true, 1, 0, false, {kDamageTestAlready}},
      {0, kSpellBack, false, true, 2, 0, false, {kDamageTestAlready}},
      {0, kSpellBack, true, false, 2, 0, true, {kDamageTestReflected, kDamageTestAlready}},
  };
  for (const Case& c : cases) {
    DamageTestPair p(c.casterFlags, c.targetFlags);
    if (c.casterHasEffect) {
      // Each FakeSpelled carries code 31, the same code ResolveSpellTarget is asked about.
      ASSERT_GE(p.attacker.AddSpelled(new FakeSpelled(1, kCode)), 0);
    }
    if (c.targetHasEffect) {
      ASSERT_GE(p.target.AddSpelled(new FakeSpelled(1, kCode)), 0);
    }
    // Adding an effect rebuilds the flags from the effects.
    p.attacker.AddStateFlags(c.casterFlags);
    p.target.AddStateFlags(c.targetFlags);
    const std::string where = std::to_string(c.casterFlags) + " on " + std::to_string(c.targetFlags);
    ZA_LivingObject* target = &p.target;
    EXPECT_EQ(ZA_ResolveReflection(p.attacker, target), c.reflection) << where;
    // For 2 and also for 0, the pointer is rewritten to the caster.
    EXPECT_EQ(target, c.reflection == 1 ? &p.target : static_cast<ZA_LivingObject*>(&p.attacker)) << where;
    // Drops ResolveReflection's messages so that only ResolveSpellTarget's are compared.
    p.attackerSees.calls.clear();
    ZA_SpellData d;
    ZA_Spell spell(&d);
    // ResolveReflection may have rewritten the pointer, so it is reset to the real target first.
    target = &p.target;
    EXPECT_EQ(ZA_ResolveSpellTarget(p.attacker, target, kCode, spell), c.resolved) << where;
    EXPECT_EQ(target == &p.attacker, c.turnsToCaster) << where;
    EXPECT_EQ(DamageTestMessages(p.attackerSees), c.casterSeesByResolve) << where;
    // The target is never told anything in any case.
    EXPECT_TRUE(DamageTestMessages(p.targetSees).empty()) << where;
  }
}
