#pragma once
// Console reporter that keeps the fastest real time of every benchmark over its repetitions:
// a busy machine slows runs, never speeds them up. The benchmarks print their ratios from it.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TFastestRunReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.function_name + "/" + run.run_name.args;
      const double time = run.GetAdjustedRealTime();
      const auto found = Milliseconds.find(name);
      if (found == Milliseconds.end() || time < found->second) Milliseconds[name] = time;
    }
  }

protected:
  // The fastest time of the run "function/args"; 0 when the run was filtered out.
  double Time(const std::string& name) const {
    const auto found = Milliseconds.find(name);
    return found == Milliseconds.end() ? 0 : found->second;
  }

private:
  std::map<std::string, double> Milliseconds;
};
