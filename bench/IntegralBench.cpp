// Speed of the integral against a compute pass of the upper sum with n = 10^5 of the same
// term on the same interval, measured in the same run: the integral from the term's text
// (parse, compile, split, quadratures) and, as the convergence window asks for it, with the
// area as well, each against the pass through the real drawing pass (TPlotter::DrawPlot on a
// canvas that draws nothing, heights on one thread per core, as the program runs it).
// Prints integral / pass for every term; the integral is to take less time than the pass.
//
// Run: build/bench/IntegralBench

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "integral/Integral.h"
#include "integral/IntegralTerm.h"
#include "sums/ParallelHeights.h"
#include "expression/ExprEngine.h"
#include "BenchPlotTarget.h"
#include "FastestRunReporter.h"

namespace {

constexpr std::int64_t PartCount = 100000;

struct TTask {
  const char* Term;
  double A, B;
};

const TTask Tasks[] = {
    {"4-x^2", 0, 2},       {"exp(x)", 0, 1},    {"1/(1+x^2)", 0, 1}, {"sqrt(x)", 0, 1},
    {"x^5-3*x^3+x", 0, 2}, {"1/sqrt(x)", 0, 1}, {"ln(x)", 0, 1},     {"abs(x-1)", 0, 3},
    {"sgn(x)", -1, 2},     {"h(x-0.5)", 0, 1},  {"sin(x)", 0, 6.283185307179586},
};
constexpr int TaskCount = static_cast<int>(sizeof Tasks / sizeof Tasks[0]);

// From the text to the answer, as the window's worker or the command line runs it.
void BM_Integral(benchmark::State& state) {
  const TTask& task = Tasks[state.range(0)];
  TIntegralOptions options;
  options.WithArea = state.range(1) != 0;
  TGoAheadDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  for (auto _ : state) {
    engine.SetFormulaQuietly(task.Term);
    const TIntegralTerm term(*engine.Tree());
    const TIntegralReport report = ComputeIntegral(term, task.A, task.B, options);
    if (report.Integral.Outcome != TIntegralOutcome::Value) state.SkipWithError("no value");
    benchmark::DoNotOptimize(report);
  }
}

void BM_Pass(benchmark::State& state) {
  const TTask& task = Tasks[state.range(0)];
  TPassSetup setup(task.Term, task.A, task.B, PartCount, DefaultHeightThreads());
  for (auto _ : state) setup.Plotter.DrawPlot(true);
}

constexpr int Repetitions = 5;

void Register() {
  for (int t = 0; t < TaskCount; ++t) {
    benchmark::RegisterBenchmark("BM_Pass", BM_Pass)->Arg(t)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->UseRealTime();
    benchmark::RegisterBenchmark("BM_Integral", BM_Integral)
        ->Args({t, 0})
        ->Args({t, 1})
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(Repetitions)
        ->UseRealTime();
  }
}

// Prints the ratios of the fastest runs.
class TRatioReporter final : public TFastestRunReporter {
public:
  void Summary() const {
    std::cout << "\nintegral / compute pass of the upper sum with n = " << PartCount << ", fastest of " << Repetitions
              << " each (target < 1):\n";
    for (int t = 0; t < TaskCount; ++t) {
      const double pass = Time("BM_Pass/" + std::to_string(t));
      const double alone = Time("BM_Integral/" + std::to_string(t) + "/0");
      const double withArea = Time("BM_Integral/" + std::to_string(t) + "/1");
      if (pass <= 0 || alone <= 0) continue;
      std::cout << "  " << Tasks[t].Term << " on [" << Tasks[t].A << "; " << Tasks[t].B << "]: " << alone << " us / "
                << pass << " us = " << alone / pass;
      if (withArea > 0) std::cout << "; with the area " << withArea / pass;
      std::cout << "\n";
    }
  }
};

} // namespace

int main(int argc, char** argv) {
  Register();
  return RunAndSummarize<TRatioReporter>(std::vector<char*>(argv, argv + argc),
                                         "--benchmark_enable_random_interleaving=true");
}
