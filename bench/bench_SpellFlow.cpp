// 200 casts of the attack spell over an area (area 12, size 6) from the
// middle of a 100 x 100 map holding 2,000 creatures: each use pays its mana,
// queries the area, filters the targets, sends the motion, sound and effect
// packets and deals magic damage through armour and nature to every target.
//
// Goal: the 200 uses below 2.5 ms, 2 percent of the 125 ms world tick.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionProc.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_SpellProcs.h"
#include "BenchReporter.h"

namespace {

constexpr int kSpellFlowSide = 100;
constexpr int kSpellFlowCreatures = 2000;
constexpr int kSpellFlowCasts = 200;
constexpr double kSpellFlowTickMs = 125.0;

class SpellFlowCreature : public ZA_LivingObject {
 public:
  explicit SpellFlowCreature(uint32_t id) : ZA_LivingObject(id) {}
  const char* GetName() const override { return "creature"; }
  const char* GetDisplayName() const override { return "creature"; }
  bool IsMonster() const override { return true; }
  int32_t ScaleByIntelligence(int32_t value) const override { return value * 2; }
};

struct SpellFlowField {
  SpellFlowField() : map(1, kSpellFlowSide, kSpellFlowSide, {}), data(&proc, "AttackSpell") {
    data.name = "hurt";
    data.motion = 3;
    data.sound = 4;
    data.targetEffect = 5;
    data.manaCost = 1;
    data.power = 3;  // the attack nature
    data.targetKinds = 7;
    data.area = 12;
    data.areaSize = 6;
    uint32_t seed = 12345;
    for (int i = 0; i < kSpellFlowCreatures; ++i) {
      seed = seed * 1103515245u + 12345u;
      const auto x = static_cast<uint16_t>((seed >> 8) % kSpellFlowSide);
      seed = seed * 1103515245u + 12345u;
      const auto y = static_cast<uint16_t>((seed >> 8) % kSpellFlowSide);
      creatures.push_back(std::make_unique<SpellFlowCreature>(0x20000100u + static_cast<uint32_t>(i)));
      creatures.back()->SetMaxHP(2000000000);
      creatures.back()->SetHP(2000000000, false);
      map.AddObject(creatures.back().get(), x, y);
    }
    caster.SetMaxMP(2000000000);
    caster.SetMP(2000000000);
    map.AddObject(&caster, kSpellFlowSide / 2, kSpellFlowSide / 2);
  }
  ~SpellFlowField() {
    for (auto& c : creatures) map.RemoveObject(c.get());
    map.RemoveObject(&caster);
  }
  ZA_Map map;
  ZA_AttackSpellProc proc;
  ZA_SpellData data;
  SpellFlowCreature caster{0x20000001};
  std::vector<std::unique_ptr<SpellFlowCreature>> creatures;
};

SpellFlowField& TheSpellFlowField() {
  static SpellFlowField* field = new SpellFlowField();
  return *field;
}

void SpellFlowCasts(benchmark::State& state) {
  SpellFlowField& f = TheSpellFlowField();
  ZA_Spell spell(&f.data);
  spell.SetOwner(&f.caster);
  ZA_NoActionArg none;
  for (auto _ : state) {
    for (int i = 0; i < kSpellFlowCasts; ++i) spell.Use(none);
    benchmark::DoNotOptimize(f.creatures.front()->GetHP());
  }
}

class SpellFlowReporter : public BenchReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The fastest repetition: the machine's other work only ever adds time.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) {
        const double t = r.GetAdjustedRealTime();
        auto it = best.find(r.run_name.function_name);
        if (it == best.end() || t < it->second) best[r.run_name.function_name] = t;
      }
    BenchReporter::ReportRuns(runs);
  }
  std::map<std::string, double> best;  // microseconds
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 0; i < 3; ++i)
    benchmark::RegisterBenchmark("spell flow: 200 area casts, 2000 creatures on 100x100", SpellFlowCasts)
        ->Unit(benchmark::kMicrosecond);
  SpellFlowReporter reporter;
  const int status = RunBenchmarks(argc, argv, reporter);
  std::printf("\n");
  for (const auto& [name, us] : reporter.best)
    std::printf("%s: %.3f ms, %.3f %% of the %.0f ms tick (goal below 2 %%)\n", name.c_str(), us / 1000.0,
                100.0 * us / 1000.0 / kSpellFlowTickMs, kSpellFlowTickMs);
  return status;
}
