// One partition sum without bars must be what the compute pass of the main window stores in
// SumTotal and shows in its result line, bit for bit and as text, with the random generator
// left where the pass leaves it, and where the pass ends with an overflow it must say so.

#include "sums/PartitionSum.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "sums/ParallelHeights.h"
#include "sums/SumValueText.h"
#include "sums/TermProgram.h"
#include "platform/FloatFault.h"
#include "plot/PlotFixture.h"
#include "plot/RecordingCanvas.h"
#include "support/ExpensiveTerm.h"

namespace {

bool SameBits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }

// What the main window leaves after pressing a sum button.
struct TPassResult {
  bool Overflow = false;
  double SumTotal = 0;
  std::string Line;  // the caption of the kind's result line
  std::uint32_t Seed = 0;
};

TPassResult ComputePass(const char* term, double a, double b, std::int64_t n, TSumKind kind, std::uint32_t seed) {
  TRecordingCanvas canvas;
  TPlotSetup setup(canvas);
  setup.Task4(term, a, b, n);
  setup.Random.Seed = seed;
  TPassResult result;
  try {
    setup.Sum(kind);
  } catch (const EEvalError& e) {
    result.Overflow = e.Kind == TFaultKind::Overflow;
  }
  result.SumTotal = setup.Task.SumTotal;
  result.Line = setup.Target.Lines[kind];
  result.Seed = setup.Random.Seed;
  return result;
}

TEST(PartitionSum, EqualsTheComputePassBitForBitAndAsText) {
  constexpr std::int64_t Chunk = 16384;
  const struct {
    const char* Term;
    double A, B;
    std::int64_t N;
  } Cases[] = {
      {"4-x^2", 0, 2, 4},                        // the start-up task: 6,25 4,25 5,375
      {"exp(x)", 0, 1, 171},                     // two samples per subinterval
      {"x^5-3*x^3+x", -1, 2, 50},                // three samples
      {"ln(x)", -1, 2, 2 * Chunk + 5},           // undefined on a third of the interval
      {"1/x", -1, 1, Chunk + 1},                 // undefined at one end, huge near it
      {"sin(x)*exp(-x/3)", 2, -1, 3 * Chunk - 3},  // a > b
      {"1e308*x", 0, 1, 10},                     // the total overflows
      {"x+", 0, 1, 8},                           // a refused term: every point undefined
  };
  for (const auto& c : Cases) {
    const TTermProgram term(c.Term);
    for (const TSumKind kind : {skUpper, skLower, skMidpoint, skRandom}) {
      const std::uint32_t seed = 4242u + static_cast<std::uint32_t>(kind);
      const TPassResult pass = ComputePass(c.Term, c.A, c.B, c.N, kind, seed);
      for (const std::int32_t threads : {1, 2, 3}) {
        const std::string where = std::string(c.Term) + " n " + std::to_string(c.N) + " kind " +
                                  std::to_string(kind) + " threads " + std::to_string(threads);
        TRandomGenerator random{seed};
        const TPartitionSum sum = ComputePartitionSum({term.Program(), c.A, c.B, c.N, kind}, random, nullptr, threads);
        EXPECT_EQ(sum.Outcome, pass.Overflow ? TSumOutcome::Overflow : TSumOutcome::Value) << where;
        EXPECT_TRUE(SameBits(sum.SumTotal, pass.SumTotal)) << where << ": " << sum.SumTotal << " vs " << pass.SumTotal;
        if (!pass.Overflow) {
          EXPECT_EQ("= " + SumValueText(sum.Value), pass.Line) << where;
        }
        EXPECT_EQ(random.Seed, pass.Seed) << where;
      }
    }
  }
}

TEST(PartitionSum, TheStartTaskGivesTheKnownValues) {
  const TTermProgram term("4-x^2");
  const struct { TSumKind Kind; const char* Text; } Cases[] = {
      {skUpper, "6,25"}, {skLower, "4,25"}, {skMidpoint, "5,375"},
  };
  for (const auto& c : Cases) {
    TRandomGenerator random;
    const TPartitionSum sum = ComputePartitionSum({term.Program(), 0, 2, 4, c.Kind}, random);
    EXPECT_EQ(SumValueText(sum.Value), c.Text);
    // A positive f: the sum of |f| is the sum itself.
    EXPECT_EQ(sum.Magnitude, sum.Value);
  }
}

TEST(PartitionSum, MagnitudeAddsTheSizesOfNegativeHeights) {
  // x on [-1; 1] at the midpoints -0.75, -0.25, 0.25, 0.75: the sum is 0, that of |f| is 2 * 2 / 4.
  const TTermProgram term("x");
  TRandomGenerator random;
  const TPartitionSum sum = ComputePartitionSum({term.Program(), -1, 1, 4, skMidpoint}, random);
  EXPECT_EQ(sum.Value, 0);
  EXPECT_EQ(sum.Magnitude, 1);
}

TEST(PartitionSum, ASetCancelFlagStopsBeforeAnyHeight) {
  const TTermProgram term("4-x^2");
  const std::atomic<bool> cancel{true};
  TRandomGenerator random{99};
  const TPartitionSum sum = ComputePartitionSum({term.Program(), 0, 2, 1000000, skRandom}, random, &cancel);
  EXPECT_EQ(sum.Outcome, TSumOutcome::Cancelled);
  EXPECT_EQ(random.Seed, 99u);
}

// The table of the window "Konvergenz" is cancelled this way: with a term of which one chunk
// takes seconds, the sum still ends within 100 ms of the request.
TEST(PartitionSum, ACancelFromAnotherThreadEndsAnExpensiveSumWithinAFractionOfAChunk) {
  using namespace std::chrono_literals;
  constexpr std::int64_t Chunk = TParallelHeights::ChunkSize;
  const TTermProgram term(ExpensiveTerm(std::chrono::nanoseconds(1s) / (2 * Chunk)));
  for (const std::int32_t threads : {1, 2}) {
    std::atomic<bool> cancel{false};
    std::chrono::steady_clock::time_point cancelledAt;
    std::thread canceller([&] {
      std::this_thread::sleep_for(150ms);
      cancelledAt = std::chrono::steady_clock::now();
      cancel = true;
    });
    TRandomGenerator random;
    const TPartitionSum sum = ComputePartitionSum({term.Program(), 0, 2, 4 * Chunk, skUpper}, random, &cancel, threads);
    const auto returnedAt = std::chrono::steady_clock::now();
    canceller.join();
    EXPECT_EQ(sum.Outcome, TSumOutcome::Cancelled) << threads << " threads";
    EXPECT_EQ(sum.SumTotal, 0) << threads << " threads: no chunk was complete";
    EXPECT_LE(returnedAt - cancelledAt, 100ms) << threads << " threads";
  }
}

} // namespace
