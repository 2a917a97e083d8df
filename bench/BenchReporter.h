// The console reporter every benchmark program reports through: it counts
// the runs that ended in an error (a benchmark that could not measure what it
// names), so that the program ends with a failing status once all have run
// and `make bench` can tell a broken benchmark from a slow one. It keeps the
// fastest repetition of each benchmark too: the machine's other work only
// ever adds time.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class BenchReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) {
        ++errors_;
        continue;
      }
      if (r.run_type != Run::RT_Iteration) continue;
      const std::string name = r.run_name.function_name;
      const double t = r.GetAdjustedRealTime();
      if (!fastest.count(name) || t < fastest[name]) fastest[name] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The fastest repetition of each benchmark by name, in its own time unit.
  std::map<std::string, double> fastest;
  // One of them; 0 for a benchmark that never measured.
  double Fastest(const std::string& name) const {
    const auto it = fastest.find(name);
    return it == fastest.end() ? 0.0 : it->second;
  }
  int Errors() const { return errors_; }
  // What main returns: 0 when every run measured, 1 when one reported an
  // error.
  int ExitStatus() const { return errors_ == 0 ? 0 : 1; }

 private:
  int errors_ = 0;
};

// The run of a benchmark program: the benchmarks main registered, with the
// options of its command line, through the reporter, which keeps what main
// then prints. What main returns: 1 when a run reported an error.
inline int RunBenchmarks(int argc, char** argv, BenchReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.ExitStatus();
}
