// Upper and lower sums evaluate each partition point once: the last sample point of a
// subinterval is its right end wherever the sums forming it are exact, and that end is the
// next subinterval's first point. The heights stay those of the point-by-point steps, bit for
// bit, where the points coincide and where they do not.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "sums/ExtremeHeights.h"
#include "sums/PartitionEnds.h"
#include "sums/Sampler.h"
#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "support/FakeDialogs.h"

namespace {

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// A term the test can count: undefined at every fifth bit pattern, +0 and -0 at others (equal
// values, whose order decides which sign the height keeps), elsewhere x^2 - 1.
struct TCountingTerm {
  std::map<std::uint64_t, int> Evaluations;

  static bool DefinedAt(double x) { return Bits(x) % 5 != 0; }
  static double ValueAt(double x) {
    switch (Bits(x) % 7) {
    case 0: return 0.0;
    case 1: return -0.0;
    default: return x * x - 1;
    }
  }
  // ordered: the caller says that the points ascend or descend (the evaluation may then test
  // the first and the last alone for finiteness); it must be so.
  void operator()(const double* points, std::size_t count, double* values, bool* defined, bool ordered) {
    ASSERT_LE(count, 256u);
    if (ordered && count > 0) {
      const bool ascending = points[0] <= points[count - 1];
      for (std::size_t i = 1; i < count; ++i)
        ASSERT_TRUE(ascending ? points[i - 1] <= points[i] : points[i - 1] >= points[i]) << points[i - 1] << " " << points[i];
    }
    for (std::size_t i = 0; i < count; ++i) {
      ++Evaluations[Bits(points[i])];
      defined[i] = DefinedAt(points[i]);
      values[i] = defined[i] ? ValueAt(points[i]) : 0.0;
    }
  }
};

// The sample points of [left; right] as the literal steps form them: every step and sum in 80
// bits, rounded to a double one at a time.
std::vector<double> LiteralPoints(double left, double right, std::int32_t samples) {
  const double step = static_cast<double>((static_cast<long double>(right) - left) / (samples - 1));
  std::vector<double> points;
  double point = left;
  for (std::int32_t i = 0; i < samples; ++i) {
    points.push_back(point);
    point = static_cast<double>(static_cast<long double>(point) + step);
  }
  return points;
}

double LiteralHeight(const std::vector<double>& points, bool upper) {
  double best = 0;
  bool found = false;
  for (const double x : points) {
    if (!TCountingTerm::DefinedAt(x)) continue;
    const double v = TCountingTerm::ValueAt(x);
    if (!found || (upper ? v > best : v < best)) {
      best = v;
      found = true;
    }
  }
  return best;
}

std::vector<double> Ends(double a, double b, std::int64_t n) {
  std::vector<double> ends(static_cast<std::size_t>(n) + 1, a);
  TPartitionEnds(a, (static_cast<long double>(b) - a) / static_cast<long double>(n)).Fill(ends.data() + 1, n);
  return ends;
}

TEST(ExtremeHeights, EvaluatesEveryPointOnceAndPicksTheLiteralHeights) {
  const struct {
    double A, B;
    std::int64_t N;
    std::int32_t Samples;
  } Cases[] = {
      {0, 2, 1000, 2},           // a fine partition: n + 1 evaluations instead of 2n
      {1, 3, 700, 2},            // blocks of ends, each carrying its last value into the next
      {0, 2, 50, 3},             // three points: the ends shared, the midpoints on their own
      {0, 2, 10, 5},             // five points, some running sums short of the right end
      {0.1, 0.7, 3, 5},          // the running points stop short of the right end
      {-1, 1, 1000, 2},          // an end at 0, left to the literal test
      {1e-30, 1, 3, 2},          // right - left not exact, yet left + it rounds to right
      {-0.0, 1, 301, 2},         // a = -0
      {1, 1, 400, 2},            // a = b: every point the same number
      {5e-324, 1e-300, 300, 3},  // subnormal and tiny ends
  };
  for (const auto& c : Cases) {
    for (const bool upper : {true, false}) {
      const std::vector<double> ends = Ends(c.A, c.B, c.N);
      std::vector<double> heights(static_cast<std::size_t>(c.N));
      TCountingTerm term;
      if (upper) ExtremeHeights<true>(ends.data(), heights.size(), c.Samples, heights.data(), term);
      else ExtremeHeights<false>(ends.data(), heights.size(), c.Samples, heights.data(), term);
      // Every end is evaluated (the last one also where no sample point meets it), then each
      // sample point that is neither end of its subinterval.
      std::map<std::uint64_t, int> expected;
      for (const double end : ends) ++expected[Bits(end)];
      for (std::size_t k = 0; k < heights.size(); ++k) {
        const std::vector<double> points = LiteralPoints(ends[k], ends[k + 1], c.Samples);
        for (std::size_t i = 1; i < points.size(); ++i)
          if (i + 1 < points.size() || Bits(points[i]) != Bits(ends[k + 1])) ++expected[Bits(points[i])];
        ASSERT_EQ(Bits(heights[k]), Bits(LiteralHeight(points, upper)))
            << "[" << c.A << "; " << c.B << "] n " << c.N << " s " << c.Samples << " k " << k;
      }
      EXPECT_EQ(term.Evaluations, expected) << "[" << c.A << "; " << c.B << "] n " << c.N << " s " << c.Samples;
    }
  }
}

// The ends of one run of the partition step exactly: told so, the heights skip the test of
// their second points and stay the same, with every end evaluated once.
TEST(ExtremeHeights, EndsOfOneRunNeedNoTestOfTheirSecondPoints) {
  const struct {
    double A, B;
    std::int64_t N, Skip, Count;
  } Cases[] = {{0, 2, 10000000, 6000000, 3000}, {-3, -1, 1000000, 700000, 2000}, {1e-300, 3e-300, 100000, 70000, 500}};
  for (const auto& c : Cases) {
    TPartitionEnds walk(c.A, (static_cast<long double>(c.B) - c.A) / static_cast<long double>(c.N));
    walk.Skip(c.Skip);
    ASSERT_GE(walk.RunLeft(), c.Count) << c.A;
    std::vector<double> ends(static_cast<std::size_t>(c.Count) + 1, walk.Current());
    walk.Fill(ends.data() + 1, c.Count);
    for (const bool upper : {true, false}) {
      std::vector<double> tested(static_cast<std::size_t>(c.Count)), told(tested.size());
      TCountingTerm testing, telling;
      if (upper) {
        ExtremeHeights<true>(ends.data(), tested.size(), 2, tested.data(), testing);
        ExtremeHeights<true>(ends.data(), told.size(), 2, told.data(), telling, true);
      } else {
        ExtremeHeights<false>(ends.data(), tested.size(), 2, tested.data(), testing);
        ExtremeHeights<false>(ends.data(), told.size(), 2, told.data(), telling, true);
      }
      for (std::size_t k = 0; k < told.size(); ++k)
        ASSERT_EQ(Bits(told[k]), Bits(LiteralHeight(LiteralPoints(ends[k], ends[k + 1], 2), upper))) << c.A << " k " << k;
      EXPECT_EQ(told, tested);
      EXPECT_EQ(telling.Evaluations.size(), ends.size()) << c.A;
    }
  }
}

// Through the engine's block evaluation and machine code, against the sampler's heights one
// subinterval at a time, over many bounds: widths across zero, near the spacing of the doubles,
// across binade edges, subnormal, at the ends of the double range.
TEST(ExtremeHeights, SubintervalHeightsEqualTheSamplerPointByPointOverManyBounds) {
  TFakeDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  TTaskState task;
  TRandomGenerator random;
  TSampler sampler(engine, task, random);
  std::mt19937_64 generator(250101);
  std::uniform_real_distribution<double> unit(-1, 1);
  const char* Terms[] = {"x", "1/x", "4-x^2", "ln(x)", "x^5-3*x^3+x", "sqrt(1-x^2)"};
  for (int i = 0; i < 600; ++i) {
    const char* text = Terms[i % std::size(Terms)];
    ASSERT_TRUE(engine.SetFormulaQuietly(text));
    const int exponent = static_cast<int>(generator() % 120) - 60;
    double a = std::ldexp(unit(generator), exponent), b = 0;
    switch (i % 5) {
    case 0: b = a + std::ldexp(unit(generator), exponent - 8); break;   // nearby
    case 1: b = -a * std::fabs(unit(generator)); break;                  // across zero
    case 2: b = std::nextafter(a, 2 * a) + std::ldexp(a, -50); break;    // a few spacings wide
    case 3: a = std::ldexp(unit(generator), -1060); b = std::ldexp(unit(generator), -1060); break;
    default: a = -1.7e308 * std::fabs(unit(generator)); b = 1.7e308 * std::fabs(unit(generator)); break;
    }
    const std::int64_t n = 1 + static_cast<std::int64_t>(generator() % 700);
    task.SumKind = i % 2 == 0 ? skUpper : skLower;
    task.SamplesPerPart = i % 3 == 0 ? 2 + static_cast<std::int32_t>(generator() % 4) : SamplesForPartCount(n);
    const std::vector<double> ends = Ends(a, b, n);
    std::vector<double> heights(static_cast<std::size_t>(n));
    const THeightRule rule = sampler.Rule();
    TBlockScratch scratch(*rule.Program);
    SubintervalHeights(rule, ends.data(), heights.size(), heights.data(), random, &scratch);
    for (std::size_t k = 0; k < heights.size(); ++k) {
      std::int32_t nonNegative;
      const double expected = sampler.SubintervalHeightQuietly(ends[k], ends[k + 1], nonNegative);
      ASSERT_EQ(Bits(heights[k]), Bits(expected)) << text << " kind " << task.SumKind << " s " << task.SamplesPerPart
                                                  << " [" << a << "; " << b << "] n " << n << " k " << k;
    }
  }
}

} // namespace
