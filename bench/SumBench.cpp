// Speed of the compute pass of upper and lower sums on [0; 2] with n = 10^7, through the real
// pass (TPlotter::DrawPlot on a canvas that draws nothing), against a native inline long double
// loop over the same sample points on one thread in the same run: the same ends, the same two
// points per subinterval, the same 80-bit running total. Both must give the same SumTotal bit
// for bit. Prints pass / native on one and on two threads. Then the table of the window
// "Konvergenz" up to n = 2^20 against the same compute passes (every n of the table, every
// kind) run one after another, both on all cores; and the square-root check at n = 10^8
// against a compute pass at the same n.
//
// Run on two cores: taskset -c 0,1 build/bench/SumBench   (add --huge for one pass at
// n = 2^31 - 1 on every core the process may use, --huge-threads=N for it on N threads)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "BenchPlotTarget.h"
#include "FastestRunReporter.h"
#include "convergence/ConvergenceTable.h"
#include "sums/ParallelHeights.h"
#include "sums/PartitionEnds.h"
#include "sums/Sampler.h"
#include "sums/SqrtPreCheck.h"
#include "sums/TaskState.h"
#include "expression/ElementaryFunctions.h"
#include "expression/ExprEngine.h"
#include "platform/Dialogs.h"
#include "plot/DrawPlot.h"
#include "plot/ViewState.h"

namespace {

using namespace Elementary;

constexpr std::int64_t PartCount = 10000000;

struct TTerm {
  const char* Name;
  const char* Text;
};

const TTerm Terms[] = {
    {"parabola", "4-x^2"},
    {"bell", "1/(1+x^2)"},
    {"polynomial", "x^5-3*x^3+x"},
    {"damped", "sin(x)*exp(-x/3)"},
};

// The native terms, inlined into the loop; the same operations in the same order as the terms.
template <int Term> inline long double Native(long double x) {
  if constexpr (Term == 0) return 4 - x * x;
  if constexpr (Term == 1) return 1 / (1 + x * x);
  if constexpr (Term == 2) return x * x * x * x * x - 3 * (x * x * x) + x;
  return Sin(x) * Exp(-(x / 3));
}

// The totals of the last runs, to compare bit for bit.
std::map<std::string, double> Totals;

// The upper (lower) sum written out by hand: the partition's ends, the two sample points of
// each subinterval (left, and left + (right - left) in 80 bits, which is right where that
// difference is exact), the larger (smaller) value, the running total in 80 bits rounded to a
// double.
template <int Term, bool Upper> double NativeSum(double a, double b, std::int64_t n) {
  TPartitionEnds ends(a, (static_cast<long double>(b) - a) / static_cast<long double>(n));
  double left = a, total = 0;
  ends.ForEach(n, [&](std::int64_t, double right) {
    // right - left is exact when subtracting it back from right gives left again.
    const double step = right - left;
    double second = left + step;
    if (!(step - right == -left && step + left == right))
      second = static_cast<double>(left + static_cast<long double>(static_cast<double>(static_cast<long double>(right) - left)));
    const double first = static_cast<double>(Native<Term>(left));
    const double last = static_cast<double>(Native<Term>(second));
    const double best = (Upper ? last > first : last < first) ? last : first;
    total = static_cast<double>(static_cast<long double>(total) + best);
    left = right;
    return true;
  });
  return total;
}

const char* KindName(bool upper) { return upper ? "upper" : "lower"; }

template <int Term, bool Upper> void BM_Native(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    total = NativeSum<Term, Upper>(0, 2, PartCount);
    benchmark::DoNotOptimize(total);
  }
  Totals[std::string("native ") + KindName(Upper) + " " + Terms[Term].Name] = total;
}

// Arguments: the term, the kind (1 upper, 0 lower), the threads.
void BM_Pass(benchmark::State& state) {
  const TTerm& term = Terms[state.range(0)];
  const bool upper = state.range(1) != 0;
  const auto threads = static_cast<std::int32_t>(state.range(2));
  TPassSetup setup(term.Text, 0, 2, PartCount, threads);
  setup.Task.SumKind = upper ? skUpper : skLower;
  for (auto _ : state) setup.Plotter.DrawPlot(true);
  Totals[std::string("pass ") + KindName(upper) + " " + term.Name + " " + std::to_string(threads)] = setup.Task.SumTotal;
}

// The square-root check of sqrt(x) on [0; 2] at n = 10^8 against a compute pass of the upper
// sum of x at the same n, both on all cores: the check tests the n + 1 points that the pass's
// bars end at, the pass evaluates two points per subinterval.
constexpr std::int64_t CheckPartCount = 100000000;

void BM_SqrtCheck(benchmark::State& state) {
  TPassSetup setup("sqrt(x)", 0, 2, CheckPartCount, 0);
  bool passed = false;
  for (auto _ : state) passed = SqrtPreCheck(setup.Engine, setup.Task, setup.Dialogs);
  if (!passed) state.SkipWithError("the check did not pass");
}

void BM_UpperPassOfX(benchmark::State& state) {
  TPassSetup setup("x", 0, 2, CheckPartCount, 0);
  for (auto _ : state) setup.Plotter.DrawPlot(true);
}

void BM_HugePass(benchmark::State& state) {
  TPassSetup setup("4-x^2", 0, 2, 2147483647, static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) setup.Plotter.DrawPlot(true);
  std::cout << "SumTotal at n = 2^31 - 1: " << setup.Task.SumTotal << "\n";
}

// The SumTotal of every sum of a table, row by row and kind by kind, by who computed them.
std::map<std::string, std::vector<double>> TableTotals;

TConvergenceTask TableTask(const TTerm& term) {
  TConvergenceTask task;
  task.Term = term.Text;
  task.A = 0;
  task.B = 2;
  task.Largest = ConvergenceLargestPartCount;
  return task;
}

void BM_Table(benchmark::State& state) {
  const TTerm& term = Terms[state.range(0)];
  TConvergenceTable table;
  for (auto _ : state) table = ComputeConvergenceTable(TableTask(term), {}, nullptr, DefaultHeightThreads());
  std::vector<double>& totals = TableTotals[std::string("table ") + term.Name];
  totals.clear();
  // The four kinds a compute pass has, which the row keeps first; the trapezoid sum and
  // Simpson's rule after them have no compute pass to compare with.
  for (const TConvergenceRow& row : table.Rows)
    for (std::size_t kind = 0; kind < std::size(SumKinds); ++kind) totals.push_back(row.Sums[kind].SumTotal);
}

// What the table computes, as the sum buttons of the main window would: one compute pass per n
// and kind, the random ones from a generator at 0.
void BM_TablePasses(benchmark::State& state) {
  const TTerm& term = Terms[state.range(0)];
  TPassSetup setup(term.Text, 0, 2, 2, DefaultHeightThreads());
  std::vector<double> totals;
  for (auto _ : state) {
    totals.clear();
    for (const std::int64_t n : ConvergencePartCounts(ConvergenceLargestPartCount)) {
      for (const TSumKind kind : {skUpper, skLower, skMidpoint, skRandom}) {
        setup.Task.PartCount = n;
        setup.Task.SumKind = kind;
        setup.Random.Seed = 0;
        setup.Plotter.DrawPlot(true);
        totals.push_back(setup.Task.SumTotal);
      }
    }
  }
  TableTotals[std::string("passes ") + term.Name] = totals;
}

constexpr int Repetitions = 5;
#define STREIFEN_NATIVE(term)                                                                             \
  BENCHMARK_TEMPLATE(BM_Native, term, true)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Repetitions); \
  BENCHMARK_TEMPLATE(BM_Native, term, false)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Repetitions)
STREIFEN_NATIVE(0);
STREIFEN_NATIVE(1);
STREIFEN_NATIVE(2);
STREIFEN_NATIVE(3);
#undef STREIFEN_NATIVE
BENCHMARK(BM_Pass)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(Repetitions)
    ->UseRealTime();
BENCHMARK(BM_Table)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(BM_TablePasses)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(BM_SqrtCheck)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(BM_UpperPassOfX)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Repetitions)->UseRealTime();

// Prints the ratios of the fastest runs.
class TRatioReporter final : public TFastestRunReporter {
public:
  void Summary() const {
    for (const bool upper : {true, false}) {
      std::cout << "\n" << KindName(upper) << " sums on [0; 2], n = " << PartCount << ", fastest of " << Repetitions
                << " each:\n";
      for (int t = 0; t < 4; ++t) {
        const double reference = Time("BM_Native<" + std::to_string(t) + ", " + (upper ? "true" : "false") + ">/");
        const std::string pass = "BM_Pass/" + std::to_string(t) + "/" + (upper ? "1" : "0") + "/";
        const double one = Time(pass + "1"), two = Time(pass + "2");
        if (reference <= 0 || one <= 0) continue;
        const std::string name = std::string(KindName(upper)) + " " + Terms[t].Name;
        const bool same = SameBits("native " + name, "pass " + name + " 1") && SameBits("native " + name, "pass " + name + " 2");
        std::cout << "  " << Terms[t].Text << ": native " << reference << " ms; pass 1 thread " << one << " ms = "
                  << one / reference << " x native";
        if (two > 0) std::cout << "; pass 2 threads " << two << " ms = " << two / reference << " x native (target <= 0.40)";
        std::cout << (same ? "; SumTotal bit-identical\n" : "; SumTotal DIFFERS\n");
      }
    }
    std::cout << "\ntable of \"Konvergenz\" on [0; 2] up to n = 2^20 on " << DefaultHeightThreads()
              << " threads, fastest of " << Repetitions << " each:\n";
    for (int t : {0, 3}) {
      const double table = Time("BM_Table/" + std::to_string(t));
      const double passes = Time("BM_TablePasses/" + std::to_string(t));
      if (table <= 0 || passes <= 0) continue;
      const std::string name = Terms[t].Name;
      std::cout << "  " << Terms[t].Text << ": table / compute passes one after another = " << table << " ms / "
                << passes << " ms = " << table / passes << " (target <= 1.1)"
                << (SameTableTotals(name) ? "; every SumTotal bit-identical\n" : "; SumTotal DIFFERS\n");
    }
    const double check = Time("BM_SqrtCheck/"), pass = Time("BM_UpperPassOfX/");
    if (check > 0 && pass > 0)
      std::cout << "square-root check of sqrt(x) on [0; 2], n = " << CheckPartCount
                << ", all cores: check / compute pass of the upper sum of x = " << check << " ms / " << pass
                << " ms = " << check / pass << " (target <= 1.0)\n";
  }

private:
  static bool SameBits(const std::string& a, const std::string& b) {
    const auto x = Totals.find(a), y = Totals.find(b);
    return x != Totals.end() && y != Totals.end() &&
           std::bit_cast<std::uint64_t>(x->second) == std::bit_cast<std::uint64_t>(y->second);
  }
  static bool SameTableTotals(const std::string& name) {
    const auto x = TableTotals.find("table " + name), y = TableTotals.find("passes " + name);
    auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    return x != TableTotals.end() && y != TableTotals.end() && !x->second.empty() &&
           std::equal(x->second.begin(), x->second.end(), y->second.begin(), y->second.end(), same);
  }
};

} // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments;
  bool huge = false;
  std::int32_t hugeThreads = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--huge") == 0) huge = true;
    else if (std::strncmp(argv[i], "--huge-threads=", 15) == 0) huge = true, hugeThreads = std::atoi(argv[i] + 15);
    else arguments.push_back(argv[i]);
  }
  if (huge) {
    // One pass of the upper sum of 4-x^2 on [0; 2] with n = 2^31 - 1 on every core the process
    // may use, or on the threads asked for (--huge-threads=15: one per core of a 15-core
    // machine, whatever taskset grants), timed alone.
    benchmark::RegisterBenchmark("BM_HugePass", BM_HugePass)
        ->Arg(hugeThreads > 0 ? hugeThreads : DefaultHeightThreads())
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseRealTime();
  }
  return RunAndSummarize<TRatioReporter>(
      arguments, huge ? "--benchmark_filter=BM_HugePass" : "--benchmark_enable_random_interleaving=true");
}
