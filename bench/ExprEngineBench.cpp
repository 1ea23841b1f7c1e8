// TExprEngine::TryEvaluate against native C++ of the same terms, which does the same
// operations in the same order with the same elementary functions. Both sides are checked
// to agree bit for bit before anything is timed; the summary prints ns per evaluation of
// each, the ratio engine / native and the heap allocations per evaluation of the engine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "expression/ElementaryFunctions.h"
#include "expression/ExprEngine.h"
#include "platform/Dialogs.h"
#include "support/CountingNew.h"

namespace {

using namespace Elementary;

// Called through a real call, as the engine is.
[[gnu::noinline]] long double NativeParabola(long double x) { return 4 - x * x; }
[[gnu::noinline]] long double NativePolynomial(long double x) { return x * x * x * x * x - 3 * (x * x * x) + x; }
[[gnu::noinline]] long double NativeDamped(long double x) { return Sin(x) * Exp(-x / 3) + Sqrt(Abs(x)); }
[[gnu::noinline]] long double NativeBell(long double x) { return 1 / (1 + x * x); }

struct TTerm {
  const char* Name;
  const char* Text;
  long double (*Native)(long double);
};

const TTerm Terms[] = {
    {"parabola", "4-x^2", NativeParabola},
    {"polynomial", "x^5-3*x^3+x", NativePolynomial},
    {"damped", "sin(x)*exp(-x/3)+sqrt(abs(x))", NativeDamped},
    {"bell", "1/(1+x^2)", NativeBell},
};

constexpr int PointCount = 1024;

std::vector<long double> Points(long double from, long double to, int count) {
  std::vector<long double> points(count);
  for (int i = 0; i < count; ++i) points[i] = from + (to - from) * i / (count - 1);
  return points;
}

const std::vector<long double> TimedPoints = Points(-3, 3, PointCount);

// The benchmark terms parse and evaluate without any dialog; one that asked would be a bug.
class TNoDialogs final : public TDialogs {
public:
  void ShowMessage(const std::string& text) override { Fail(text); }
  void ShowError(const std::string& text) override { Fail(text); }
  bool ConfirmWarning(const std::string& text) override { Fail(text); }
  void ShowGeneralError(const std::string& text) override { Fail(text); }

private:
  [[noreturn]] static void Fail(const std::string& text) {
    std::fprintf(stderr, "unexpected dialog: %s\n", text.c_str());
    std::abort();
  }
};

TNoDialogs NoDialogs;

void PrepareEngine(TExprEngine& engine, const char* text) {
  engine.SetVariables({"x"});
  engine.SetFormula(text);
  if (!engine.Tree()) {
    std::fprintf(stderr, "the term %s does not parse\n", text);
    std::abort();
  }
}

std::map<std::string, double> AllocationsPerEvaluation;

// Bit for bit over a wide range; counts the allocations of these evaluations on the way
// (the timed loops would count the benchmark library's own).
void CheckAgreement() {
  for (const TTerm& term : Terms) {
    TExprEngine engine(NoDialogs);
    PrepareEngine(engine, term.Text);
    const std::vector<long double> points = Points(-40, 40, 100001);
    const std::size_t before = HeapAllocations();
    for (long double x : points) {
      long double value = 0;
      TFaultKind kind{};
      const long double expected = term.Native(x);
      if (!engine.TryEvaluate({&x, 1}, value, kind) || std::memcmp(&value, &expected, 10) != 0) {
        std::fprintf(stderr, "%s differs from native C++ at x = %.21Lg: %.21Lg, expected %.21Lg\n", term.Text, x,
                     value, expected);
        std::abort();
      }
    }
    AllocationsPerEvaluation[term.Text] = static_cast<double>(HeapAllocations() - before) / static_cast<double>(points.size());
  }
}

// CPU time of this thread: a pass that the scheduler interrupts is not charged for the
// time it waited, which keeps the figures steady on a busy machine.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Native and engine passes over the same points alternate within one benchmark, so that
// both see the same machine; the ratio of their summed times is what the summary reports.
void BM_Term(benchmark::State& state, const TTerm* term) {
  TExprEngine engine(NoDialogs);
  PrepareEngine(engine, term->Text);
  long double value = 0;
  TFaultKind kind{};
  auto nativePass = [term] {
    for (long double x : TimedPoints) benchmark::DoNotOptimize(term->Native(x));
  };
  auto enginePass = [&] {
    for (const long double& x : TimedPoints) {
      benchmark::DoNotOptimize(engine.TryEvaluate({&x, 1}, value, kind));
      benchmark::DoNotOptimize(value);
    }
  };
  double nativeTime = 0, engineTime = 0;
  bool nativeFirst = true;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    nativeFirst ? nativePass() : enginePass();
    const double t1 = ThreadSeconds();
    nativeFirst ? enginePass() : nativePass();
    const double t2 = ThreadSeconds();
    (nativeFirst ? nativeTime : engineTime) += t1 - t0;
    (nativeFirst ? engineTime : nativeTime) += t2 - t1;
    nativeFirst = !nativeFirst;
    state.SetIterationTime(t2 - t0);
  }
  const double evaluations = static_cast<double>(state.iterations()) * PointCount;
  const double nativeNs = nativeTime * 1e9 / evaluations;
  const double engineNs = engineTime * 1e9 / evaluations;
  state.counters["native_ns"] = nativeNs;
  state.counters["engine_ns"] = engineNs;
  state.counters["ratio"] = engineNs / nativeNs;
}

// Prints the usual table, then per term the repetition with the median ratio and the
// allocations per evaluation.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  struct TFigures {
    double NativeNs, EngineNs, Ratio;
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      Figures[run.run_name.function_name].push_back(
          {run.counters.at("native_ns"), run.counters.at("engine_ns"), run.counters.at("ratio")});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-32s %12s %12s %8s %14s\n", "term", "native ns", "engine ns", "ratio", "allocs/eval");
    for (const TTerm& term : Terms) {
      auto it = Figures.find(term.Name);
      if (it == Figures.end()) continue;
      std::vector<TFigures> figures = it->second;
      std::sort(figures.begin(), figures.end(), [](const TFigures& a, const TFigures& b) { return a.Ratio < b.Ratio; });
      const TFigures& median = figures[figures.size() / 2];
      std::printf("%-32s %12.2f %12.2f %8.2f %14g\n", term.Text, median.NativeNs, median.EngineNs, median.Ratio,
                  AllocationsPerEvaluation[term.Text]);
    }
  }

private:
  std::map<std::string, std::vector<TFigures>> Figures;
};

} // namespace

int main(int argc, char** argv) {
  CheckAgreement();
  for (const TTerm& term : Terms)
    benchmark::RegisterBenchmark(term.Name, BM_Term, &term)->UseManualTime()->Repetitions(5);
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
