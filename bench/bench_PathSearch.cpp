// One path search on a full-size adventure map (255 x 255): corner to corner
// over an open field, and towards a walled-in cell, which makes the search
// visit every reachable cell before it falls back to the nearest one.
//
// Goal: below 0.5 ms each, 0.4 percent of the 125 ms world tick, since
// several monsters may search in one tick.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapList.h"
#include "Adventure/ZA_MovePath.h"
#include "BenchReporter.h"

namespace {

constexpr int kSide = 255;
constexpr double kTickMs = 125.0;

class Walker : public ZA_LivingObject {
 public:
  explicit Walker(uint32_t id) : ZA_LivingObject(id) {}
  const char* GetName() const override { return "walker"; }
  const char* GetDisplayName() const override { return "walker"; }
  bool IsMonster() const override { return true; }
};

struct Field {
  ZA_MapList list;
  std::unique_ptr<ZA_Map> map;
  Walker walker{0x20000001};

  Field() {
    std::vector<uint8_t> flags(1, 0x01);  // static tile 1 blocks
    list.LoadStaticTileFlags(flags);
    std::vector<ZA_Map::Cell> cells(size_t{kSide} * kSide);
    // The cell (200, 200) walled in on its four sides.
    for (auto [x, y] : {std::pair{200, 199}, {201, 200}, {200, 201}, {199, 200}})
      cells[size_t(y) * kSide + x].static1 = 1;
    map = std::make_unique<ZA_Map>(1, kSide, kSide, std::move(cells));
    map->AddObject(&walker, 0, 0);
  }
  ~Field() { map->RemoveObject(&walker); }
};

Field& TheField() {
  static Field* field = new Field();
  return *field;
}

void Search(benchmark::State& state, int destX, int destY, bool expectFound) {
  Field& f = TheField();
  ZA_MovePath path(&f.walker);
  for (auto _ : state) {
    const bool found = path.FindShortcut(0, 0, destX, destY);
    if (found != expectFound) state.SkipWithError("unexpected search result");
    benchmark::DoNotOptimize(path.GetSteps().size());
  }
}

void OpenField(benchmark::State& state) { Search(state, kSide - 1, kSide - 1, true); }
void WalledIn(benchmark::State& state) { Search(state, 200, 200, false); }

class TimeReporter : public BenchReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The fastest repetition of each case: the machine's other work only
    // ever adds time.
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
  for (int i = 0; i < 3; ++i) {
    benchmark::RegisterBenchmark("path search: 255x255 open field, corner to corner", OpenField)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("path search: 255x255, walled-in destination", WalledIn)
        ->Unit(benchmark::kMicrosecond);
  }
  TimeReporter reporter;
  const int status = RunBenchmarks(argc, argv, reporter);
  std::printf("\n");
  for (const auto& [name, us] : reporter.best)
    std::printf("%s: %.3f ms, %.3f %% of the %.0f ms tick (goal < 0.5 ms, below 0.4 %%)\n", name.c_str(),
                us / 1000.0, 100.0 * us / 1000.0 / kTickMs, kTickMs);
  return status;
}
