// The console reporter every benchmark program reports through: it counts
// the runs that ended in an error (a benchmark that could not measure what it
// names), so that the program ends with a failing status once all have run
// and `make bench` can tell a broken benchmark from a slow one.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

class BenchReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.error_occurred) ++errors_;
    ConsoleReporter::ReportRuns(runs);
  }
  int Errors() const { return errors_; }
  // What main returns: 0 when every run measured, 1 when one reported an
  // error.
  int ExitStatus() const { return errors_ == 0 ? 0 : 1; }

 private:
  int errors_ = 0;
};
