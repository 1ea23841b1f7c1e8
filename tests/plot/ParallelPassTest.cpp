// A compute pass computes its heights in blocks of points on several threads; it must leave
// exactly what the plain sequential steps give: every bar, the progress reports, SumTotal and
// the random generator, also when it is cancelled half-way. The reference below does the
// literal steps one subinterval after the other, in 80 bits where the steps say so.

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlotFixture.h"
#include "RecordingCanvas.h"
#include "support/SeedAfter.h"

namespace {

// What a compute pass leaves behind.
struct TOutcome {
  std::vector<std::string> Bars;        // the FillRect calls of the bars, in order
  std::vector<std::int64_t> Reports;    // the subintervals done at each progress report
  double SumTotal = 0;
  std::uint32_t Seed = 0;
  bool Cancelled = false;
};

class TLiteralPass {
public:
  TLiteralPass(const TExprEngine& engine, const TViewState& view) : Engine(engine), View(view) {}

  // EvalAt: the value rounded to a double, undefined on any fault and beyond the double range.
  double EvalAt(double x, bool& failed) const {
    const long double point = x;
    long double result;
    TFaultKind kind;
    failed = !Engine.TryEvaluate(std::span<const long double>(&point, 1), result, kind) ||
             !std::isfinite(static_cast<double>(result));
    return failed ? 0 : static_cast<double>(result);
  }

  double Height(TSumKind kind, std::int32_t samples, double left, double right, std::uint32_t& seed) const {
    bool failed = false;
    if (kind == skMidpoint) return EvalAt(static_cast<double>((static_cast<long double>(left) + right) * 0.5L), failed);
    if (kind == skRandom) {
      seed = SeedAfter(seed, 1);
      const long double r = static_cast<long double>(seed) / 4294967296.0L;
      return EvalAt(static_cast<double>(r * (static_cast<long double>(right) - left) + left), failed);
    }
    const double step = static_cast<double>((static_cast<long double>(right) - left) / (samples - 1));
    double best = 0, point = left;
    bool found = false;
    for (std::int32_t i = 0; i < samples; ++i) {
      const double value = EvalAt(point, failed);
      if (!failed && (!found || (kind == skUpper ? value > best : value < best))) {
        best = value;
        found = true;
      }
      point = static_cast<double>(static_cast<long double>(point) + step);
    }
    return best;
  }

  // The bar loop of a compute pass, cancelled at the report after cancelAt subintervals (0:
  // never). Bars stay inside the plot in the cases below, so no column needs clamping.
  TOutcome Run(TSumKind kind, double a, double b, std::int64_t n, std::uint32_t seed, std::int64_t cancelAt) const {
    TOutcome out;
    const std::int32_t samples = n < 20 ? 5 : n <= 100 ? 3 : 2;
    const std::int64_t axisRow = AxisRowOf(View);
    const long double width = (static_cast<long double>(b) - a) / static_cast<long double>(n);
    double left = a, right = a;
    std::int64_t leftColumn = ColumnOf(View, a);
    for (std::int64_t k = 1; k <= n; ++k) {
      right = static_cast<double>(right + width);
      const double height = Height(kind, samples, left, right, seed);
      out.SumTotal = static_cast<double>(static_cast<long double>(out.SumTotal) + height);
      const std::int64_t column = ColumnOf(View, right);
      if (column != leftColumn) {
        std::int64_t top = RowOf(View, height);
        if (top < 1) top = 1;
        if (top > 664) top = 664;
        out.Bars.push_back("FillRect(" + std::to_string(leftColumn) + "," + std::to_string(axisRow) + "," +
                           std::to_string(column) + "," + std::to_string(top) + ")");
        leftColumn = column;
      }
      left = right;
      if (k % 16384 == 0) {
        out.Reports.push_back(k);
        if (k == cancelAt) {
          out.Cancelled = true;
          break;
        }
      }
    }
    out.Seed = seed;
    return out;
  }

  const TExprEngine& Engine;
  const TViewState& View;
};

bool SameBits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }

TEST(ParallelPass, EqualsTheSequentialStepsBitForBit) {
  constexpr std::int64_t Chunk = 16384;
  const struct {
    const char* Term;
    double A, B;
    std::int64_t N;
    std::int64_t CancelAt;  // 0: runs to the end
  } Cases[] = {
      {"4-x^2", 0, 2, 4, 0},                    // the start-up task
      {"x^5-3*x^3+x", -1, 2, 50, 0},            // three samples per subinterval
      {"4-x^2", 0, 2, 3 * Chunk + 77, 0},       // the last chunk a short one
      {"ln(x)", -1, 2, 2 * Chunk + 5, 0},       // undefined on a third of the interval
      {"1/x", -1, 1, Chunk + 1, 0},             // undefined at one end, huge near it
      {"sin(x)*exp(-x/3)", 2, -1, 3 * Chunk - 3, 0},  // a > b
      {"sqrt(1-x^2)", -1.5, 1.5, 5 * Chunk + 123, 2 * Chunk},  // cancelled half-way
  };
  for (const auto& c : Cases) {
    for (const TSumKind kind : {skUpper, skLower, skMidpoint, skRandom}) {
      for (std::int32_t threads : {1, 2, 3}) {
        TRecordingCanvas canvas;
        TPlotSetup setup(canvas);
        setup.Task4(c.Term, c.A, c.B, c.N);
        setup.Random.Seed = 12345u + static_cast<std::uint32_t>(kind);
        setup.Plotter.HeightThreads = threads;
        std::vector<std::int64_t> reports;
        setup.Plotter.Progress = [&](std::int64_t done, std::int64_t) {
          reports.push_back(done);
          return done != c.CancelAt;
        };
        const std::uint32_t startSeed = setup.Random.Seed;
        setup.Sum(kind);
        // The reference starts from the state the pass started from, with the scales the pass
        // derived and the term it parsed.
        const TLiteralPass literal(setup.Engine, setup.View);
        const TOutcome expected = literal.Run(kind, c.A, c.B, c.N, startSeed, c.CancelAt);

        const std::string where = std::string(c.Term) + " kind " + std::to_string(kind) + " threads " +
                                  std::to_string(threads) + " n " + std::to_string(c.N);
        std::vector<std::string> fills = canvas.Starting("FillRect(");
        // The plot cleared first, the right margin last; a cancel clears the plot again.
        ASSERT_GE(fills.size(), 2u + expected.Bars.size() + (expected.Cancelled ? 1 : 0)) << where;
        const std::vector<std::string> bars(fills.begin() + 1, fills.begin() + 1 + static_cast<std::ptrdiff_t>(expected.Bars.size()));
        EXPECT_EQ(bars, expected.Bars) << where;
        EXPECT_EQ(fills.size(), 2u + expected.Bars.size() + (expected.Cancelled ? 1 : 0)) << where;
        EXPECT_EQ(reports, expected.Reports) << where;
        EXPECT_TRUE(SameBits(setup.Task.SumTotal, expected.SumTotal))
            << where << ": " << setup.Task.SumTotal << " vs " << expected.SumTotal;
        EXPECT_EQ(setup.Random.Seed, expected.Seed) << where;
        EXPECT_EQ(setup.Target.Writes.size(), expected.Cancelled ? 0u : 1u) << where;
      }
    }
  }
}

} // namespace
