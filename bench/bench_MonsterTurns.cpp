// One SPEED interval of data-driven monster turns on a full-size map:
// 1,000 monsters of the sample wolf on a 255 x 255 map, 900 wandering and
// 100 chasing a prey that steps every 500 ms. One iteration is one 1,000 ms
// interval: the prey's two steps, every monster's turn, then every step
// that was started is finished (there is no timer queue here).
//
// Goal: the turns of one interval cost under 5 percent of it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Adventure/ZA_ActPatternData.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MonsterDataTable.h"
#include "Adventure/ZA_MonsterObject.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_NewActPattern.h"
#include "BenchReporter.h"
#include "support/formats/AdventureSampleData.h"

namespace {

constexpr int kTurnSide = 255;
constexpr int kTurnWanderers = 900;
constexpr int kTurnChasers = 100;
constexpr double kTurnIntervalMs = 1000.0;
constexpr const char kTurnMonsterName[] = "늑대";

struct TurnWorld {
  ZA_MonsterDataTable table;
  ZA_MonsterObjectMan monsters;
  ZA_Map map{1, kTurnSide, kTurnSide, {}};
  ZA_ActPatternData wander;
  ZA_ActPatternData chase;
  ZA_MonsterObject* prey = nullptr;
  std::vector<ZA_MonsterObject*> placed;
  std::vector<ZA_NewActPattern*> patterns;
  int preyStep = 0;

  TurnWorld() {
    table.ImportText(adventure_sample::MonsterTableText());
    const ZA_MonsterData* wolf = table.FindByName(kTurnMonsterName);
    chase.chaseSightRange = -1;
    chase.noWandering = 1;
    std::mt19937 rng(11);
    std::set<std::pair<int, int>> used;
    const auto place = [&](int x, int y) -> ZA_MonsterObject* {
      if (!used.insert({x, y}).second) return nullptr;
      ZA_MonsterObject* m = monsters.CreateMonster(wolf);
      map.AddObject(m, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
      placed.push_back(m);
      return m;
    };
    prey = place(127, 127);
    prey->SetTargetClass(ZA_MonsterObject::kUserTargetClass);
    // Bitten thousands of times while it is measured: it must not die.
    prey->SetInvincible(true);
    while (static_cast<int>(patterns.size()) < kTurnChasers + kTurnWanderers) {
      const bool chaser = static_cast<int>(patterns.size()) < kTurnChasers;
      // The chasers start within 20 cells of the prey.
      const int x = chaser ? 107 + static_cast<int>(rng() % 41) : static_cast<int>(rng() % kTurnSide);
      const int y = chaser ? 107 + static_cast<int>(rng() % 41) : static_cast<int>(rng() % kTurnSide);
      ZA_MonsterObject* m = place(x, y);
      if (!m) continue;
      auto* p = new ZA_NewActPattern(chaser ? &chase : &wander);
      delete m->SetPattern(p);
      if (chaser) m->SetAttackTarget(prey);
      patterns.push_back(p);
    }
  }
  ~TurnWorld() {
    for (ZA_MonsterObject* m : placed) map.RemoveObject(m);
  }

  void Interval() {
    // The prey walks a square, a step every 500 ms.
    for (int i = 0; i < 2; ++i) {
      prey->Move((preyStep++ / 8) % 4);
      prey->OnTimer(ZA_LivingObject::kStepTimer, 0, 0);
    }
    for (ZA_NewActPattern* p : patterns) p->Act();
    for (ZA_MonsterObject* m : placed)
      if (m->GetActivity() == ZA_LivingObject::kMoving) m->OnTimer(ZA_LivingObject::kStepTimer, 0, 0);
  }
};

TurnWorld& TheTurnWorld() {
  static TurnWorld* world = new TurnWorld();
  return *world;
}

void MonsterTurns(benchmark::State& state) {
  TurnWorld& w = TheTurnWorld();
  for (auto _ : state) {
    w.Interval();
    benchmark::ClobberMemory();
  }
}

class TurnReporter : public BenchReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The fastest repetition: the machine's other work only ever adds time.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) {
        const double t = r.GetAdjustedRealTime();
        if (best < 0 || t < best) best = t;
      }
    BenchReporter::ReportRuns(runs);
  }
  double best = -1;  // microseconds
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 0; i < 3; ++i)
    benchmark::RegisterBenchmark("monster turns: 255x255 map, 900 wandering, 100 chasing", MonsterTurns)
        ->Unit(benchmark::kMicrosecond);
  TurnReporter reporter;
  const int status = RunBenchmarks(argc, argv, reporter);
  if (reporter.best >= 0)
    std::printf("\nMonster turns of one interval: %.3f ms, %.3f %% of the %.0f ms interval (goal below 5 %%)\n",
                reporter.best / 1000.0, 100.0 * reporter.best / 1000.0 / kTurnIntervalMs, kTurnIntervalMs);
  // The chasers must still be after the prey, or the case measured idlers.
  TurnWorld& w = TheTurnWorld();
  int chasing = 0;
  for (int i = 0; i < kTurnChasers; ++i)
    if (w.patterns[static_cast<size_t>(i)]->GetMonster()->GetAttackTargetId() == w.prey->GetId()) ++chasing;
  std::printf("Chasers still holding the prey as target: %d of %d (prey %s)\n", chasing, kTurnChasers,
              w.prey->IsDead() ? "dead" : "alive");
  return status;
}
