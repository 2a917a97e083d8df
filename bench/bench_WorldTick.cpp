// The local server's world tick on a full-size adventure map: a 255 x 255
// map holding 1,000 monsters made by the monster manager from one sample
// definition, each with its built-in regeneration.
// One tick walks the whole map with a rectangle query, takes the living
// objects with NextLiving and gives each its WorldTick.
// The second case gives every monster a poison and a curse as well, both
// showing their picture every ten ticks; the packets go to a sink that drops
// them.
//
// Goals: the bare tick well under 1 ms, below 0.8 percent of the 125 ms
// tick; with the effects below 1 percent.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_MonsterDataTable.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_Spelled_Standard.h"
#include "BenchReporter.h"
#include "link/DeliverServerPacket.h"
#include "support/formats/AdventureSampleData.h"

namespace {

constexpr int kSide = 255;
constexpr int kLiving = 1000;
constexpr double kTickMs = 125.0;
// The sample wolf: 200 HP, 20 MP.
constexpr const char kBenchMonsterName[] = "늑대";

struct World {
  ZA_MonsterDataTable table;
  ZA_MonsterObjectMan monsters;
  ZA_Map map{1, kSide, kSide, {}};
  std::vector<ZA_MonsterObject*> placed;

  World() {
    table.ImportText(adventure_sample::MonsterTableText());
    const ZA_MonsterData* wolf = table.FindByName(kBenchMonsterName);
    std::mt19937 rng(7);
    std::set<std::pair<int, int>> used;
    while (placed.size() < kLiving) {
      const int x = static_cast<int>(rng() % kSide);
      const int y = static_cast<int>(rng() % kSide);
      if (!used.insert({x, y}).second) continue;
      ZA_MonsterObject* m = monsters.CreateMonster(wolf);
      // Half their hit points and mana, so that regeneration has work.
      m->SetHP(100, false);
      m->SetMP(10);
      map.AddObject(m, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
      placed.push_back(m);
    }
  }
  ~World() {
    for (ZA_MonsterObject* m : placed) map.RemoveObject(m);
  }
};

World& TheWorld() {
  static World* world = new World();
  return *world;
}

void WorldTick(benchmark::State& state) {
  World& w = TheWorld();
  int64_t ticked = 0;
  for (auto _ : state) {
    ZA_RectMapObjectIterator query(&w.map, Rect{0, 0, kSide, kSide});
    while (ZA_LivingObject* living = query.NextLiving()) {
      living->WorldTick();
      ++ticked;
    }
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = benchmark::Counter(static_cast<double>(ticked), benchmark::Counter::kAvgIterations);
}

// Where the effect pictures go: nowhere, as fast as possible.
class DroppingSink : public ServerPacketSink {
 public:
  void OnServerPacket(const uint8_t* bytes, uint32_t length) override {
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(length);
  }
};

// Poison and curse on every monster, once, after the bare case has run.
void GiveEffects(World& w) {
  static bool given = false;
  if (given) return;
  given = true;
  for (ZA_MonsterObject* m : w.placed) {
    // Unlimited, so that nothing runs out while it is measured; the poison
    // at its spells' period of one second.
    m->AddSpelled(new ZA_PoisonSpelled("poison", 1, 0, 8, 10, m->GetId(), 30));
    m->AddSpelled(new ZA_CurseSpelled("curse", 2, 0, 10, 5, m->GetId(), 31));
  }
}

void WorldTickWithEffects(benchmark::State& state) {
  World& w = TheWorld();
  GiveEffects(w);
  DroppingSink sink;
  ServerPacketSink* previous = SetServerPacketSink(&sink);
  int64_t ticked = 0;
  for (auto _ : state) {
    ZA_RectMapObjectIterator query(&w.map, Rect{0, 0, kSide, kSide});
    while (ZA_LivingObject* living = query.NextLiving()) {
      living->WorldTick();
      ++ticked;
    }
    benchmark::ClobberMemory();
  }
  SetServerPacketSink(previous);
  state.counters["objects"] = benchmark::Counter(static_cast<double>(ticked), benchmark::Counter::kAvgIterations);
}

class TimeReporter : public BenchReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The fastest repetition: the machine's other work only ever adds time.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) {
        const double t = r.GetAdjustedRealTime();
        double& best = r.benchmark_name().find(kEffectsCase) == std::string::npos ? bare : effects;
        if (best < 0 || t < best) best = t;
      }
    BenchReporter::ReportRuns(runs);
  }
  static constexpr const char* kEffectsCase = "poison and curse";
  double bare = -1;     // microseconds
  double effects = -1;  // microseconds
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 0; i < 3; ++i)
    benchmark::RegisterBenchmark("world tick: 255x255 map, 1000 monsters", WorldTick)->Unit(benchmark::kMicrosecond);
  for (int i = 0; i < 3; ++i)
    benchmark::RegisterBenchmark("world tick: 255x255 map, 1000 monsters with poison and curse", WorldTickWithEffects)
        ->Unit(benchmark::kMicrosecond);
  TimeReporter reporter;
  const int status = RunBenchmarks(argc, argv, reporter);
  if (reporter.bare >= 0)
    std::printf("\nWorld tick: %.3f ms, %.3f %% of the %.0f ms tick (goal < 1 ms, below 0.8 %%)\n",
                reporter.bare / 1000.0, 100.0 * reporter.bare / 1000.0 / kTickMs, kTickMs);
  if (reporter.effects >= 0)
    std::printf("World tick with poison, curse and regeneration: %.3f ms, %.3f %% of the %.0f ms tick (goal below 1 %%)\n",
                reporter.effects / 1000.0, 100.0 * reporter.effects / 1000.0 / kTickMs, kTickMs);
  return status;
}
