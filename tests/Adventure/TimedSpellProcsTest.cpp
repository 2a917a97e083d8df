// The timed-effect spells with their real flows on the case runner's map:
// each key's row of the rule, the outcomes of the already-affected and
// reflection tests, an area cast, the effects running on after the cast and
// the curse class of the spell definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_ActionData.h"
#include "Adventure/ZA_ActionDataTable.h"
#include "Adventure/ZA_ActionProcRegistry.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_TimedSpellProcs.h"
#include "core/FastFile.h"
#include "support/ProcCaseRunner.h"
#include "support/TempDir.h"

#ifndef QV_SAMPLE_DATA_BUILDER
// With no builder path given, the empty string makes the sample-archive test skip itself.
#define QV_SAMPLE_DATA_BUILDER ""
#endif

namespace {

using TimedCaseKind = ProcCaseObject::Kind;

// Pairs a runner input with the whole result expected of it; ExpectProcCase compares them.
struct TimedSpellCase {
  ProcCase c;
  ProcCaseResult want;
};

// Works on a by-value copy, so a case can change one field of a helper's object inline.
template <class Row, class Change>
Row TimedWith(Row row, Change change) {
  change(row);
  return row;
}

// Builds the OnMessage form in which the runner records messages. The cases use type 1 for lines
// told to the caster and type 3 for lines told to the target.
std::string TimedMessage(int type, const std::string& text) {
  return "OnMessage(" + std::to_string(type) + "," + text + ")";
}
// The already-affected line, type 1, with the effect's name in brackets; the cases pass the effect
// number prefixed with "e".
std::string TimedAlready(const std::string& effectName) {
  return TimedMessage(1, "이미 걸려 있습니다[" + effectName + "]");
}

// "주문": cost 5, 100 ticks, power 3, icon 20, picture 6 on the target.
ProcCaseAction TimedSpellRow(const char* key) {
  // manaCost 5 is why a paid cast turns the caster's 50/50 mana into 45/50, and duration 100 and
  // power 3 show up as d=100 and v=3 in the effect lines.
  return {.key = key,
          .name = "주문",
          .icon = 20,
          .motion = 4,
          .sound = 2,
          .targetEffect = 6,
          .manaCost = 5,
          .duration = 100,
          .power = 3};
}
// A full 50 of 50 mana makes a paid cast show as 45/50 and a refused one as 50/50.
ProcCaseObject TimedCaster() { return {.name = "c", .mp = 50, .maxMP = 50}; }
// Defaults to monster "m" at (12,10); the area cases pass their own names and coordinates.
ProcCaseObject TimedTarget(std::string name = "m", uint16_t x = 12, uint16_t y = 10) {
  return {.name = std::move(name), .kind = TimedCaseKind::kMonster, .x = x, .y = y};
}
// Gives an object effects before the run, each as an effect number with an optional value, as in
// {202, 2}.
ProcCaseObject TimedEffects(ProcCaseObject o, std::vector<ProcCaseEffect> effects) {
  o.effects = std::move(effects);
  return o;
}

// The cast line the caster is told and the line the target is told, as the runner records them.
const std::string kTimedCast = std::string("주문") + "을 외웠습니다";
const std::string kTimedCastsOnYou = std::string("c(이/가) ") + "주문" + "을(를) 겁니다.";

}  // namespace

// For every key, the registry must hand out a proc of the listed class and type code. A cast of
// the standard row must then leave exactly the one effect line, the caster's mana spent and one
// spelled event.
TEST(ZA_TimedSpellProcs, EveryKeyLaysItsRowsEffect) {
  // touch marks a spell that touches its target: one packet starting "13 " for it, and the caster
  // recorded as the target's last attacker.
  struct Row {
    const char* key;
    const std::type_info& cls;
    int32_t type;
    // The effect line as the receiver carries it.
    const char* effect;
    bool touch;
  };
  // clang-format off
  const Row rows[] = {
      {"TransSpell",            typeid(ZA_TransSpellProc),            21, "m 255@8 v=3 d=100 p=1 pic=0/0",  false},
      {"ImmortalSpell",         typeid(ZA_ImmortalSpellProc),         23, "c 272@9 v=3 d=100 p=1 pic=0/0",  false},
      {"PhysicalImmortalSpell", typeid(ZA_PhysicalImmortalSpellProc), 23, "m 290@10 v=3 d=100 p=1 pic=0/0", true},
      {"ReflectDamageSpell",    typeid(ZA_ReflectDamageSpellProc),    24, "c 308@11 v=3 d=100 p=1 pic=0/0", false},
      {"CurseSpell",            typeid(ZA_CurseSpellProc),            26, "m 150@2 v=3 d=100 p=1 pic=0/0",  true},
      {"BlindSpell",            typeid(ZA_BlindSpellProc),            26, "m 185@4 v=3 d=100 p=1 pic=m/6",  true},
      {"SleepSpell",            typeid(ZA_SleepSpellProc),            27, "m 202@5 v=3 d=100 p=1 pic=m/6",  true},
      {"SkillSleepSpell",       typeid(ZA_SkillSleepSpellProc),       27, "m 202@5 v=3 d=100 p=1 pic=m/6",  true},
      {"FreezeSpell",           typeid(ZA_FreezeSpellProc),           27, "m 219@6 v=3 d=100 p=1 pic=m/6",  true},
      {"SkillFreezeSpell",      typeid(ZA_SkillFreezeSpellProc),      27, "m 219@6 v=3 d=100 p=1 pic=m/6",  true},
      {"StunSpell",             typeid(ZA_StunSpellProc),             27, "c 237@7 v=3 d=100 p=10 pic=c/6", false},
      {"PoisonSpell",           typeid(ZA_PoisonSpellProc),           28, "m 133@1 v=3 d=100 p=8 pic=m/6",  true},
      {"SkillPoisonSpell",      typeid(ZA_SkillPoisonSpellProc),      28, "m 133@1 v=3 d=100 p=8 pic=m/6",  true},
      {"BlessSpell",            typeid(ZA_BlessSpellProc),            32, "m 168@3 v=3 d=100 p=1 pic=0/0",  false},
      {"ShieldSpell",           typeid(ZA_ShieldSpellProc),           34, "c 346@13 v=3 d=100 p=1 pic=0/0", false},
      {"ReflectSpell",          typeid(ZA_ReflectSpellProc),          35, "c 327@12 v=3 d=100 p=1 pic=0/0", false},
  };
  // clang-format on
  ZA_ActionProcRegistry registry;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    ZA_ActionProc* proc = registry.Get(row.key);
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(typeid(*proc), row.cls);
    EXPECT_EQ(proc->TypeCode(), row.type);

    // The effect line's first letter names its holder. "m" means the spell lands on the target, so
    // the cast aims at object 1; otherwise it runs with no aim and lands on the caster.
    const bool onTarget = row.effect[0] == 'm';
    ProcCaseRunner runner({.pins = row.key,
                           .action = TimedSpellRow(row.key),
                           .objects = {TimedCaster(), TimedTarget()},
                           .aim = onTarget ? 1 : ProcCase::kAimNone});
    const ProcCaseResult r = runner.Run();
    EXPECT_EQ(r.effects, std::vector<std::string>{row.effect});
    // The caster pays 5 of 50 mana, and neither object's HP moves.
    EXPECT_EQ(r.vitals, (std::vector<std::string>{"c 100/100 45/50", "m 100/100 0/0"}));
    EXPECT_EQ(r.events, std::vector<std::string>{onTarget ? "spelled m 주문" : "spelled c 주문"});
    // rfind with position 0 matches only at the start, so this counts packets beginning with "13
    // ".
    const auto bars =
        std::count_if(r.packets.begin(), r.packets.end(), [](const std::string& p) { return p.rfind("13 ", 0) == 0; });
    EXPECT_EQ(bars, row.touch ? 1 : 0);
    if (row.touch) {
      EXPECT_NE(std::find(r.packets.begin(), r.packets.end(), "13 {m} 00 64 ff"), r.packets.end());
    }
    // A touching spell leaves the caster's id as the target's last attacker; the others leave 0.
    EXPECT_EQ(runner.Object(1)->GetLastAttackerId(), row.touch ? runner.Object(0)->GetId() : 0u);
  }
}

// These cases cover the following outcomes. An already-held effect stays as it was while the mana
// is still spent. A reflecting target turns the spell on the caster, and two reflectors cancel it.
// An invincible target or sixteen full slots drop the effect, but the cast still counts. An owner
// that may not be targeted keeps its mana and gets nothing.
TEST(ZA_TimedSpellProcs, AlreadyAffectedReflectedAndRefused) {
  using namespace za_action_texts;
  const std::string sleepOnM = "m 202@5 v=3 d=100 p=1 pic=m/6";
  const std::string sleepOnC = "c 202@5 v=3 d=100 p=1 pic=c/6";
  const std::string pictureOnM = "29 {m} {c} 00 06 00 00 00 64";
  const std::string pictureOnC = "29 {c} 00 00 00 00 00 06 00 00 00 64";
  const std::string reflects = "m 327@12 v=0 d=100 p=1 pic=0/0";
  // The poison row marked as no spell, with area 9. The last case shows that it costs no mana and
  // lays its effect with value 0.
  ProcCaseAction notASpell = TimedSpellRow("PoisonSpell");
  notASpell.spell = false;
  notASpell.area = 9;
  // clang-format off
  const TimedSpellCase cases[] = {
      {{.pins = "poison on the poisoned: told with the effect's name, mana spent, nothing else",
        .action = TimedSpellRow("PoisonSpell"),
        .objects = {TimedCaster(), TimedEffects(TimedTarget(), {{133}})},
        .aim = 1},
       {.packets = {"1a", "19"},
        .messages = {{"c", {TimedAlready("e133")}}},
        .vitals = {"c 100/100 45/50", "m 100/100 0/0"},
        .effects = {"m 133@1 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "sleep on the sleeping: the same",
        .action = TimedSpellRow("SleepSpell"),
        .objects = {TimedCaster(), TimedEffects(TimedTarget(), {{202, 2}})},
        .aim = 1},
       {.packets = {"1a", "19"},
        .messages = {{"c", {TimedAlready("e202")}}},
        .vitals = {"c 100/100 45/50", "m 100/100 0/0"},
        .effects = {"m 202@5 v=2 d=100 p=1 pic=0/0"}}},
      {{.pins = "a shield on the shielded caster: told, mana spent",
        .action = TimedSpellRow("ShieldSpell"),
        .objects = {TimedEffects(TimedCaster(), {{346}})}},
       {.packets = {"1a", "29 {c} {c} 00 06 00 00 00 64", "19"},
        .messages = {{"c", {TimedAlready("e346")}}},
        .vitals = {"c 100/100 45/50"},
        .effects = {"c 346@13 v=0 d=100 p=1 pic=0/0"}}},
      {{.pins = "a target that reflects spells: the caster sleeps, the picture on it from nobody",
        .action = TimedSpellRow("SleepSpell"),
        .objects = {TimedCaster(), TimedEffects(TimedTarget(), {{327}})},
        .aim = 1},
       {.packets = {"1a", "19", "13 {c} 00 64 ff", pictureOnC},
        .messages = {{"c", {TimedMessage(1, kReflected), TimedMessage(1, kTimedCast)}}},
        .vitals = {"c 100/100 45/50", "m 100/100 0/0"},
        .effects = {sleepOnC, reflects},
        .events = {"spelled c 주문"}}},
      {{.pins = "both reflect: the magic cancels out, the mana stays spent",
        .action = TimedSpellRow("SleepSpell"),
        .objects = {TimedEffects(TimedCaster(), {{327}}), TimedEffects(TimedTarget(), {{327}})},
        .aim = 1},
       {.packets = {"1a", "19"},
        .messages = {{"c", {TimedMessage(1, kMagicCancelled)}}},
        .vitals = {"c 100/100 45/50", "m 100/100 0/0"},
        .effects = {"c 327@12 v=0 d=100 p=1 pic=0/0", reflects}}},
      {{.pins = "turned back on a caster already poisoned: nothing lands",
        .action = TimedSpellRow("PoisonSpell"),
        .objects = {TimedEffects(TimedCaster(), {{133}}), TimedEffects(TimedTarget(), {{327}})},
        .aim = 1},
       {.packets = {"1a", "19"},
        .messages = {{"c", {TimedMessage(1, kReflected), TimedAlready("e133")}}},
        .vitals = {"c 100/100 45/50", "m 100/100 0/0"},
        .effects = {"c 133@1 v=0 d=100 p=1 pic=0/0", reflects}}},
      {{.pins = "an invincible target refuses the effect (and takes no touch); the spell still counts as cast on it",
        .action = TimedSpellRow("SleepSpell"),
        .objects = {TimedCaster(), TimedWith(TimedTarget(), [](auto& o) { o.invincible = true; })},
        .aim = 1},
       {.packets = {"1a", "19", pictureOnM},
        .messages = {{"c", {TimedMessage(1, kTimedCast)}}, {"m", {TimedMessage(3, kTimedCastsOnYou)}}},
        .vitals = {"c 100/100 45/50", "m 100/100 0/0"},
        .events = {"spelled m 주문"}}},
      {{.pins = "sixteen full slots: the effect dropped, the spell counts",
        .action = TimedSpellRow("PoisonSpell"),
        .objects = {TimedCaster(), TimedWith(TimedTarget(), [](auto& o) { o.fullSlots = true; })},
        .aim = 1},
       {.packets = {"1a", "19", "13 {m} 00 64 ff", pictureOnM},
        .messages = {{"c", {TimedMessage(1, kTimedCast)}}, {"m", {TimedMessage(3, kTimedCastsOnYou)}}},
        .vitals = {"c 100/100 45/50", "m 100/100 0/0"},
        .events = {"spelled m 주문"}}},
      {{.pins = "a shield on a caster with sixteen full slots: dropped, the spell counts",
        .action = TimedSpellRow("ShieldSpell"),
        .objects = {TimedWith(TimedCaster(), [](auto& o) { o.fullSlots = true; })}},
       {.packets = {"1a", "29 {c} {c} 00 06 00 00 00 64", "19"},
        .messages = {{"c", {TimedMessage(1, kTimedCast)}}},
        .vitals = {"c 100/100 45/50"},
        .events = {"spelled c 주문"}}},
      {{.pins = "a self spell of an owner that may not be targeted: nothing, the mana kept",
        .action = TimedSpellRow("ShieldSpell"),
        .objects = {TimedWith(TimedCaster(), [](auto& o) { o.canBeTargeted = false; })}},
       {.vitals = {"c 100/100 50/50"}}},
      {{.pins = "a skill keyed as the poison (no target argument: an area cast): free, a hundred ticks, value 0",
        .action = notASpell,
        .objects = {TimedCaster(), TimedTarget("m", 11, 10)}},
       {.packets = {"1a", "19", "13 {m} 00 64 ff", pictureOnM},
        .messages = {{"c", {TimedMessage(1, kTimedCast)}}, {"m", {TimedMessage(3, kTimedCastsOnYou)}}},
        .vitals = {"c 100/100 50/50", "m 100/100 0/0"},
        .effects = {"m 133@1 v=0 d=100 p=8 pic=m/6"},
        .events = {"spelled m 주문"}}},
  };
  // clang-format on
  for (const TimedSpellCase& row : cases) ExpectProcCase(row.c, row.want);
}

// One payment covers the area: the caster goes from 50 to 45 mana however many targets there are.
// "a" keeps its sleep value 2 and reports already affected. "b" reflects, so the sleep lands on
// the caster, and only "d" takes it directly, its event coming before the caster's.
TEST(ZA_TimedSpellProcs, AnAreaSleepPaysOnceAndReportsEachTarget) {
  using namespace za_action_texts;
  ProcCaseAction area = TimedSpellRow("SleepSpell");
  area.area = 9;
  area.areaSize = 2;
  ExpectProcCase({.pins = "one asleep, one reflecting, one plain around the caster",
                  .action = area,
                  .objects = {TimedCaster(), TimedEffects(TimedTarget("a", 11, 10), {{202, 2}}),
                              TimedEffects(TimedTarget("b", 10, 11), {{327}}), TimedTarget("d", 9, 10)}},
                 {.packets = {"1a", "19", "13 {d} 00 64 ff", "29 {d} {c} 00 06 00 00 00 64", "13 {c} 00 64 ff",
                              "29 {c} 00 00 00 00 00 06 00 00 00 64"},
                  .messages = {{"c", {TimedMessage(1, kTimedCast), TimedAlready("e202"), TimedMessage(1, kReflected)}},
                               {"d", {TimedMessage(3, kTimedCastsOnYou)}}},
                  .vitals = {"c 100/100 45/50", "a 100/100 0/0", "b 100/100 0/0", "d 100/100 0/0"},
                  .effects = {"c 202@5 v=3 d=100 p=1 pic=c/6", "a 202@5 v=2 d=100 p=1 pic=0/0",
                              "b 327@12 v=0 d=100 p=1 pic=0/0", "d 202@5 v=3 d=100 p=1 pic=d/6"},
                  .events = {"spelled d 주문", "spelled c 주문"}});
}

// After the cast, ticks are driven by hand on the target.
TEST(ZA_TimedSpellProcs, TheEffectRunsOnAfterTheCast) {
  ProcCaseRunner runner({.pins = "poison, then the ticks",
                         .action = TimedSpellRow("PoisonSpell"),
                         .objects = {TimedCaster(), TimedEffects(TimedTarget(), {{202, 1}})},
                         .aim = 1});
  const ProcCaseResult cast = runner.Run();
  EXPECT_EQ(cast.effects, (std::vector<std::string>{"m 133@1 v=3 d=100 p=8 pic=m/6", "m 202@5 v=1 d=100 p=1 pic=0/0"}))
      << "the touch is no hit: a light sleep stays";
  ZA_LivingObject* m = runner.Object(1);
  // Collect's packets begin with the cast's, so counting from this index sees only what the ticks
  // added.
  const size_t before = cast.packets.size();
  // Seven ticks pass with HP unchanged; the eighth takes it from 100 to 98.
  for (int i = 0; i < 7; ++i) m->WorldTick();
  EXPECT_EQ(m->GetHP(), 100);
  m->WorldTick();
  EXPECT_EQ(m->GetHP(), 98) << "the first poison hit comes with the row's period";
  // After eight ticks the picture packet has not yet been sent.
  const ProcCaseResult eight = runner.Collect();
  EXPECT_EQ(std::count(eight.packets.begin() + static_cast<long>(before), eight.packets.end(),
                       "29 {m} 00 00 00 00 00 06 00 00 00 64"),
            0);
  m->WorldTick();
  m->WorldTick();
  const ProcCaseResult r = runner.Collect();
  EXPECT_EQ(std::count(r.packets.begin() + static_cast<long>(before), r.packets.end(),
                       "29 {m} 00 00 00 00 00 06 00 00 00 64"),
            1)
      << "the picture on the receiver after ten ticks";
}

// The target is left awaiting death by 100 damage before the cast. The sleep's touch then produces
// a second packet of the same form, but the events hold a single "died m".
TEST(ZA_TimedSpellProcs, ATouchOnALoneObjectAwaitingDeathPostsOneDeath) {
  ProcCaseRunner runner({.pins = "the touch runs the exhausted-HP handling again; one death all the same",
                         .action = TimedSpellRow("SleepSpell"),
                         .objects = {TimedCaster(), TimedTarget()},
                         .aim = 1,
                         .pumpMs = 5000});
  ZA_LivingObject* m = runner.Object(1);
  m->TakeDamage(nullptr, 100, 0, true);
  ASSERT_TRUE(m->IsDeathPending());
  const ProcCaseResult r = runner.Run();
  EXPECT_EQ(std::count(r.packets.begin(), r.packets.end(), "13 {m} 00 00 ff"), 2) << "the blow, then the touch";
  EXPECT_EQ(r.events, (std::vector<std::string>{"spelled m 주문", "died m"}));
  EXPECT_EQ(r.vitals, (std::vector<std::string>{"c 100/100 45/50", "m gone"}));
}

namespace {
// An empty subclass, to check that the curse class is found through derivation.
class TimedDerivedCurseProc : public ZA_CurseSpellProc {};
}  // namespace

// BlindSpell shares type code 26 with CurseSpell, yet it gets kOtherClass, while a derived class
// under another key gets kCurseClass. So the class follows the proc's class, not its type code or
// key.
TEST(ZA_SpellData, CurseProceduresGiveTheCurseClass) {
  ZA_ActionProcRegistry registry;
  TimedDerivedCurseProc derived;
  EXPECT_EQ(ZA_SpellData(registry.Get("CurseSpell"), "CurseSpell").spellClass, ZA_SpellData::kCurseClass);
  EXPECT_EQ(ZA_SpellData(&derived, "DarkSpell").spellClass, ZA_SpellData::kCurseClass) << "a class derived from it";
  EXPECT_EQ(ZA_SpellData(registry.Get("BlindSpell"), "BlindSpell").spellClass, ZA_SpellData::kOtherClass);
}

// Runs the builder into a temporary directory, opens its adv.dat, loads the spell table and closes
// the archive. The checks below then run on the loaded table alone.
TEST(ZA_SampleAdventure, TheTimedEffectSpellsLoadWithTheirProcedures) {
  const std::string builder = QV_SAMPLE_DATA_BUILDER;
  if (builder.empty()) GTEST_SKIP() << "built without the sample data builder";
  TempDir dir;
  // Both paths are quoted so spaces survive the shell, and the builder's output is discarded.
  const std::string command = "\"" + builder + "\" \"" + dir.Path() + "\" >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // OpenHostPath must return 1; on failure the archive's last error is printed.
  ASSERT_EQ(GetAdvArchive()->OpenHostPath(dir.File("adv.dat")), 1) << GetAdvArchive()->LastError();
  ZA_AdventureRules rules;
  ZA_SpellDataTable spells;
  ASSERT_TRUE(spells.LoadFromArchive(ZA_SpellDataTable::kArchiveEntry).complete);
  GetAdvArchive()->Close();

  struct Row {
    const char* key;
    const std::type_info& cls;
  };
  const Row rows[] = {{"CurseSpell", typeid(ZA_CurseSpellProc)},
                      {"SleepSpell", typeid(ZA_SleepSpellProc)},
                      {"PoisonSpell", typeid(ZA_PoisonSpellProc)},
                      {"SkillSleepSpell", typeid(ZA_SkillSleepSpellProc)},
                      {"SkillFreezeSpell", typeid(ZA_SkillFreezeSpellProc)},
                      {"SkillPoisonSpell", typeid(ZA_SkillPoisonSpellProc)},
                      {"PhysicalImmortalSpell", typeid(ZA_PhysicalImmortalSpellProc)},
                      {"BlessSpell", typeid(ZA_BlessSpellProc)},
                      {"ShieldSpell", typeid(ZA_ShieldSpellProc)}};
  // Each key must map to a spell name, and that name's entry must hold a proc of the listed class
  // with a positive duration.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    std::string name;
    ASSERT_TRUE(spells.FindNameByProcKey(row.key, name));
    const ZA_SpellData* d = spells.FindByName(name);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->proc, nullptr);
    EXPECT_EQ(typeid(*d->proc), row.cls);
    EXPECT_GT(d->duration, 0);
  }
  // The entry is looked up by its stored name; its area of 0 is checked together with the curse
  // entry's class.
  const ZA_SpellData* physical = spells.FindByName("물리무적");
  ASSERT_NE(physical, nullptr);
  EXPECT_EQ(physical->area, 0) << "a skill casts it on its user";
  EXPECT_EQ(spells.FindByName("저주")->spellClass, ZA_SpellData::kCurseClass);
}
