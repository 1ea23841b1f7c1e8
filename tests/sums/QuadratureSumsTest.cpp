// The trapezoid sum and Simpson's rule: their values for tasks a pupil can check by hand, bit
// for bit the plain loop over the partition ends the bars use, undefined points as 0, odd n
// without Simpson, overflow and cancel as a partition sum reports them.

#include "sums/QuadratureSums.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "expression/ExprEngine.h"
#include "platform/FloatEnvironment.h"
#include "sums/Sampler.h"
#include "sums/TermProgram.h"
#include "support/FakeDialogs.h"
#include "support/SequentialSum.h"

namespace {

bool SameBits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }

struct TReference {
  double TrapezoidTotal = 0;
  double SimpsonTotal = 0;
};

// The rules one end after the other: x_k = x_(k-1) + (b - a)/n in 80 bits, rounded to a double,
// as the bar stage walks them; f through the window's guarded EvalAt, 0 where undefined.
TReference PlainLoop(const std::string& term, double a, double b, std::int64_t n) {
  TFakeDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  engine.SetFormulaQuietly(term);
  TTaskState task;
  TRandomGenerator random;
  TSampler sampler(engine, task, random);
  const long double width = (static_cast<long double>(b) - a) / static_cast<long double>(n);
  auto f = [&](double x) {
    bool failed = false;
    const double value = sampler.EvalAt(x, failed);
    return failed ? 0.0 : value;
  };
  TReference reference;
  double left = a, fLeft = f(a), pairLeft = fLeft, pairMiddle = 0;
  for (std::int64_t k = 1; k <= n; ++k) {
    const double right = static_cast<double>(left + width);
    const double fRight = f(right);
    reference.TrapezoidTotal =
        AddToSumTotal(reference.TrapezoidTotal, static_cast<double>((static_cast<long double>(fLeft) + fRight) / 2));
    if (k % 2 == 1) {
      pairMiddle = fRight;
    } else {
      const double height = static_cast<double>((static_cast<long double>(pairLeft) + 4.0L * pairMiddle + fRight) / 6);
      reference.SimpsonTotal = AddToSumTotal(AddToSumTotal(reference.SimpsonTotal, height), height);
      pairLeft = fRight;
    }
    left = right;
    fLeft = fRight;
  }
  return reference;
}

class QuadratureSums : public ::testing::Test {
protected:
  void SetUp() override { EnsureFloatEnvironment(); }
};

TEST_F(QuadratureSums, ValuesAPupilCanCheck) {
  const struct {
    const char* Term;
    double A, B;
    std::int64_t N;
    long double Trapezoid, Simpson;
  } Cases[] = {
      {"4-x^2", 0, 2, 2, 5, 16.0L / 3},    // ends 4, 3, 0; Simpson exact for a parabola
      {"4-x^2", 0, 2, 4, 5.25L, 16.0L / 3},
      {"x^3", 0, 1, 2, 0.3125L, 0.25L},    // Simpson exact for a cubic too
      {"2*x+1", -1, 3, 8, 12, 12},         // both exact for a line
      {"1/x", 0, 1, 2, 1.25L, 1.5L},       // f(0) undefined, counted as 0
      {"4-x^2", 2, 0, 2, -5, -16.0L / 3},  // from right to left: negative
  };
  for (const auto& c : Cases) {
    const TTermProgram term(c.Term);
    const TQuadratureSums sums = ComputeQuadratureSums(term.Program(), c.A, c.B, c.N);
    EXPECT_EQ(sums.Trapezoid.Outcome, TSumOutcome::Value) << c.Term;
    EXPECT_NEAR(static_cast<double>(sums.Trapezoid.Value), static_cast<double>(c.Trapezoid), 1e-15) << c.Term;
    ASSERT_TRUE(sums.Simpson.has_value()) << c.Term;
    EXPECT_NEAR(static_cast<double>(sums.Simpson->Value), static_cast<double>(c.Simpson), 1e-15) << c.Term;
  }
}

// Over n that end inside and on the edge of a block of points, and a term that is undefined
// at some ends: the totals are the plain loop's bits, the values (b - a) * total / n.
TEST_F(QuadratureSums, BitForBitThePlainLoopOverTheBarsEnds) {
  const struct {
    const char* Term;
    double A, B;
    std::int64_t N;
  } Cases[] = {
      {"exp(x)", 0, 1, 2}, {"exp(x)", 0, 1, 256}, {"exp(x)", 0, 1, 258}, {"sin(x)*x", -3, 3.7, 1000},
      {"sqrt(x)", -0.3, 2, 514}, {"1/(1+x^2)", 0.1, 0.7, 4096}, {"ln(x)", 3, -1, 998},
  };
  for (const auto& c : Cases) {
    const TTermProgram term(c.Term);
    const TQuadratureSums sums = ComputeQuadratureSums(term.Program(), c.A, c.B, c.N);
    const TReference reference = PlainLoop(c.Term, c.A, c.B, c.N);
    EXPECT_TRUE(SameBits(sums.Trapezoid.SumTotal, reference.TrapezoidTotal)) << c.Term << ", n = " << c.N;
    ASSERT_TRUE(sums.Simpson.has_value());
    EXPECT_TRUE(SameBits(sums.Simpson->SumTotal, reference.SimpsonTotal)) << c.Term << ", n = " << c.N;
    const long double width = static_cast<long double>(c.B) - c.A;
    EXPECT_EQ(sums.Trapezoid.Value, width * reference.TrapezoidTotal / static_cast<long double>(c.N));
    EXPECT_EQ(sums.Simpson->Value, width * reference.SimpsonTotal / static_cast<long double>(c.N));
  }
}

TEST_F(QuadratureSums, OddNHasNoSimpsonAndOverflowAndCancelAreReported) {
  const TTermProgram square("x^2");
  const TQuadratureSums odd = ComputeQuadratureSums(square.Program(), 0, 3, 3);
  EXPECT_FALSE(odd.Simpson.has_value());
  EXPECT_EQ(odd.Trapezoid.Value, 9.5L);  // (0 + 2 * 1 + 2 * 4 + 9) / 2

  // 10^308 at every end: the second height passes the double range.
  const TTermProgram huge("10^308");
  const TQuadratureSums overflow = ComputeQuadratureSums(huge.Program(), 0, 1, 4);
  EXPECT_EQ(overflow.Trapezoid.Outcome, TSumOutcome::Overflow);
  EXPECT_EQ(overflow.Trapezoid.SumTotal, 1e308);  // the total before the failed addition
  ASSERT_TRUE(overflow.Simpson.has_value());
  EXPECT_EQ(overflow.Simpson->Outcome, TSumOutcome::Overflow);

  const std::atomic<bool> cancel{true};
  const TQuadratureSums cancelled = ComputeQuadratureSums(square.Program(), 0, 1, 1 << 20, &cancel);
  EXPECT_EQ(cancelled.Trapezoid.Outcome, TSumOutcome::Cancelled);
  EXPECT_EQ(cancelled.Simpson->Outcome, TSumOutcome::Cancelled);

  // Without a term (a refused one) every value is 0.
  const TQuadratureSums none = ComputeQuadratureSums(nullptr, 0, 1, 4);
  EXPECT_EQ(none.Trapezoid.Value, 0);
  EXPECT_EQ(none.Simpson->Value, 0);
}

} // namespace
