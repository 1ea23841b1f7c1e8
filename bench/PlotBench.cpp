// Speed of the drawing pass: a compute pass (upper sum of 4-x^2 on [0; 2]) against the
// evaluator's own cost for the same number of evaluations, a redraw pass at n = 10^7, whose
// loop must not evaluate per subinterval, and redraws up to n = 2^31 - 1 and with bars far
// beyond the plot's edge against a redraw at n = 1000. Prints the ratios at the end of the run.

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include "BenchPlotTarget.h"
#include "FastestRunReporter.h"
#include "sums/ParallelHeights.h"
#include "sums/PartitionEnds.h"
#include "sums/Sampler.h"
#include "sums/TaskState.h"
#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "platform/Dialogs.h"
#include "plot/DrawPlot.h"
#include "plot/ViewState.h"
#include "window/canvas/ImageCanvas.h"

namespace {

struct TStartTask {
  explicit TStartTask(TCanvas& canvas, std::int64_t n)
      : Engine(Dialogs), Target(canvas), Plotter(Engine, Task, View, Random, Target, Dialogs) {
    Engine.Variables() = {"x"};
    Task.Term = "4-x^2";
    Task.IntervalA = 0;
    Task.IntervalB = 2;
    Task.PartCount = n;
    Task.SumKind = skUpper;
    ResetView(View);
  }
  TGoAheadDialogs Dialogs;
  TExprEngine Engine;
  TTaskState Task;
  TViewState View;
  TRandomGenerator Random;
  TBenchTarget Target;
  TPlotter Plotter;
};

// The reference: the evaluator alone, at the two sample points of each subinterval.
void BM_Evaluator(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  TGoAheadDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  engine.SetFormula("4-x^2");
  const long double width = 2.0L / static_cast<long double>(n);
  long double best = 0;
  for (auto _ : state) {
    long double value = 0;
    TFaultKind kind;
    for (std::int64_t k = 0; k < n; ++k) {
      const long double points[2] = {k * width, (k + 1) * width};
      for (const long double& point : points)
        if (engine.TryEvaluate(std::span<const long double>(&point, 1), value, kind) && value > best) best = value;
    }
    benchmark::DoNotOptimize(best);
  }
  state.SetItemsProcessed(state.iterations() * 2 * n);
}

// The heights alone: the compute pass's own path (the ends of a chunk, then SubintervalHeights
// over them) over the same partition on one thread, without the pass around it.
void BM_HeightsAlone(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  TGoAheadDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  engine.SetFormula("4-x^2");
  TTaskState task;
  task.SumKind = skUpper;
  task.SamplesPerPart = SamplesForPartCount(n);
  TRandomGenerator random;
  const THeightRule rule = TSampler(engine, task, random).Rule();
  TBlockScratch scratch(*rule.Program);
  constexpr std::int64_t Chunk = TParallelHeights::ChunkSize;
  std::vector<double> ends(Chunk + 1), heights(Chunk);
  const long double width = 2.0L / static_cast<long double>(n);
  for (auto _ : state) {
    TPartitionEnds walk(0, width);
    for (std::int64_t first = 0; first < n; first += Chunk) {
      const std::int64_t count = std::min(Chunk, n - first);
      ends[0] = walk.Current();
      walk.Fill(ends.data() + 1, count);
      SubintervalHeights(rule, ends.data(), static_cast<std::size_t>(count), heights.data(), random, &scratch);
      benchmark::DoNotOptimize(heights.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * 2 * n);
}

void BM_ComputePass(benchmark::State& state) {
  TNullCanvas canvas;
  TStartTask task(canvas, state.range(0));
  for (auto _ : state) task.Plotter.DrawPlot(true);
  // The upper sum of 4-x^2 on [0; 2] tends to 16/3 from above.
  if (task.Target.Result.rfind("= 5,3333", 0) != 0)
    state.SkipWithError(("unexpected value " + task.Target.Result).c_str());
  state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}

void BM_RedrawPass(benchmark::State& state) {
  TNullCanvas canvas;
  TStartTask task(canvas, state.range(0));
  for (auto _ : state) task.Plotter.DrawPlot(false);
}

void BM_RedrawPassImage(benchmark::State& state) {
  TImageCanvas canvas(834, 665);
  TStartTask task(canvas, state.range(0));
  for (auto _ : state) task.Plotter.DrawPlot(false);
}

// Redraw passes on the image canvas after a sum over [0; b] with n subintervals (arguments b,
// n and the kind): the time must not grow with n, nor with bars beyond the plot's edge.
void BM_Redraw(benchmark::State& state) {
  TImageCanvas canvas(834, 665);
  TStartTask task(canvas, state.range(1));
  task.Task.IntervalB = static_cast<double>(state.range(0));
  task.Task.SumKind = static_cast<TSumKind>(state.range(2));
  for (auto _ : state) task.Plotter.DrawPlot(false);
}

// Every benchmark runs several times, interleaved at random with the others (see main), and
// the ratios use the fastest repetition of each: a busy machine slows runs, never speeds them.
constexpr int Repetitions = 9;
BENCHMARK(BM_Evaluator)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(Repetitions);
BENCHMARK(BM_HeightsAlone)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(Repetitions);
BENCHMARK(BM_ComputePass)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(Repetitions);
BENCHMARK(BM_RedrawPass)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(Repetitions);
BENCHMARK(BM_RedrawPassImage)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(Repetitions);
BENCHMARK(BM_Redraw)
    ->Args({2, 1000, skUpper})
    ->Args({2, 2147483647, skUpper})
    ->Args({1000000, 50000000, skUpper})
    ->Args({10000000, 500000000, skUpper})
    ->Args({2, 1000, skRandom})
    ->Args({2, 2147483647, skRandom})
    ->Args({10000000, 500000000, skRandom})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(Repetitions);

// Prints the ratios of the fastest runs.
class TRatioReporter final : public TFastestRunReporter {
public:
  void Summary() const {
    std::cout << "\nfastest of " << Repetitions << " repetitions each:\n";
    for (const char* n : {"1000000", "10000000"}) {
      const double pass = Time(std::string("BM_ComputePass/") + n);
      const double reference = Time(std::string("BM_Evaluator/") + n);
      const double heights = Time(std::string("BM_HeightsAlone/") + n);
      if (pass > 0 && reference > 0)
        std::cout << "compute pass / evaluator alone, n = " << n << ": " << pass << " ms / " << reference
                  << " ms = " << pass / reference << " (target <= 1.3)\n";
      // Where the time goes: the heights' own work, and what the pass adds around them.
      if (heights > 0 && reference > 0 && pass > 0)
        std::cout << "  heights alone / evaluator alone: " << heights / reference
                  << ", compute pass / heights alone: " << pass / heights << "\n";
    }
    if (const double redraw = Time("BM_RedrawPass/10000000"); redraw > 0)
      std::cout << "redraw pass, n = 10000000, null canvas: " << redraw << " ms (target < 100 ms)\n";
    if (const double redraw = Time("BM_RedrawPassImage/10000000"); redraw > 0)
      std::cout << "redraw pass, n = 10000000, image canvas: " << redraw << " ms (target < 100 ms)\n";
    const struct { const char* Case; const char* Reference; const char* Text; } Redraws[] = {
        {"2/2147483647/1", "2/1000/1", "upper sum, [0; 2], n = 2^31-1"},
        {"1000000/50000000/1", "2/1000/1", "upper sum, [0; 10^6], n = 5*10^7 (bars beyond the edge)"},
        {"10000000/500000000/1", "2/1000/1", "upper sum, [0; 10^7], n = 5*10^8 (bars beyond the edge)"},
        {"2/2147483647/4", "2/1000/4", "random points, [0; 2], n = 2^31-1"},
        {"10000000/500000000/4", "2/1000/4", "random points, [0; 10^7], n = 5*10^8 (bars beyond the edge)"},
    };
    for (const auto& r : Redraws) {
      const double redraw = Time(std::string("BM_Redraw/") + r.Case);
      const double reference = Time(std::string("BM_Redraw/") + r.Reference);
      if (redraw > 0 && reference > 0)
        std::cout << "redraw " << r.Text << " / same at [0; 2], n = 1000: " << redraw << " ms / " << reference
                  << " ms = " << redraw / reference << " (target <= 3, and < 50 ms)\n";
    }
  }

};

} // namespace

int main(int argc, char** argv) {
  // The image canvas needs fonts for its labels; no display is needed.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // Interleaving spreads a passing load over all benchmarks instead of one; a flag on the
  // command line comes later and wins.
  return RunAndSummarize<TRatioReporter>({argv, argv + argc}, "--benchmark_enable_random_interleaving=true");
}
