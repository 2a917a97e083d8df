// A benchmark program with one benchmark that measures and one that reports
// an error, run as every benchmark program runs, through the benchmarks' own
// reporter: the status check (tests/bench-status.sh) runs it alone and under
// scripts/run-benches.sh.
#include <benchmark/benchmark.h>

#include "BenchReporter.h"

namespace {

void Measures(benchmark::State& state) {
  int sum = 0;
  for (auto _ : state) benchmark::DoNotOptimize(sum += 1);
}

void ReportsAnError(benchmark::State& state) {
  for (auto _ : state) {
    state.SkipWithError("what it measures never came");
    break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("measures", Measures)->Iterations(10);
  benchmark::RegisterBenchmark("reports an error", ReportsAnError)->Iterations(10);
  BenchReporter reporter;
  return RunBenchmarks(argc, argv, reporter);
}
