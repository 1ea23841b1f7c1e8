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

// Runs the benchmarks the command line selects, with flag put before the user's own flags
// (which come later and win), and prints the reporter's summary of ratios.
template <class TReporter>
int RunAndSummarize(std::vector<char*> arguments, std::string flag) {
  arguments.insert(arguments.begin() + 1, flag.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  TReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Summary();
  benchmark::Shutdown();
  return 0;
}
