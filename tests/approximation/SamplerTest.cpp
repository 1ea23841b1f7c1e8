/*
 * Checks the sampler against heights, totals and values worked out by hand, most of them compared
 * exactly because the numbers have to repeat bit for bit. A test installs a term in the engine and
 * then either lets Bars run a whole pass over a partition or asks the sampler for a single height
 * or point. Engine, task and random generator are shared with the sampler, so a test steers it
 * through the task fields and reads the running total and the last x back from them. The order
 * matters: term first, then sum kind and sample count, then the call.
 */
#include "approximation/Sampler.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "expression/ExprEngine.h"
#include "platform/NumberText.h"
#include "support/FakeDialogs.h"

namespace {

class SamplerTest : public ::testing::Test {
protected:
  void SetUp() override { Engine.Variables() = {"x"}; }

  // The ASSERT leaves only this helper when a term is refused; the calling test records the
  // failure but runs on.
  void SetTerm(const char* term) {
    Task.Term = term;
    ASSERT_TRUE(Engine.SetFormulaQuietly(term)) << term;
  }

  // The bars of one compute pass: SumTotal from 0, partition points accumulated from a.
  std::vector<double> Bars(std::int32_t kind, double a, double b, std::int64_t n) {
    Task.SumKind = kind;
    Task.IntervalA = a;
    Task.IntervalB = b;
    Task.PartCount = n;
    // The sample count follows from n as in a real pass, so Bars with n = 4 takes five samples in
    // each subinterval.
    Task.SamplesPerPart = SamplesForPartCount(n);
    Task.SumTotal = 0;
    std::vector<double> heights;
    double left = a;
    for (std::int64_t k = 1; k <= n; ++k) {
      // The step is formed in long double, but each border is rounded to double before the next
      // one builds on it. Computing a + k * step instead could move borders by a unit in the last
      // place and break the exact comparisons.
      const double right = static_cast<double>(left + (static_cast<long double>(b) - a) / n);
      // Neither 0 nor 1, so a call that leaves the flag unset fails the check below.
      std::int32_t nonNegative = -1;
      heights.push_back(Sampler.SubintervalHeight(left, right, nonNegative));
      EXPECT_EQ(nonNegative, heights.back() >= 0 ? 1 : 0);
      left = right;
    }
    return heights;
  }

  TFakeDialogs Dialogs;  // nothing here may show a dialog
  TExprEngine Engine;
  TTaskState Task;
  TRandomGenerator Random;
  // Declared last because members are built in declaration order and the sampler takes the three
  // above it.
  TSampler Sampler{Engine, Task, Random};
};

// With step 0.5 the falling parabola has its upper heights at the left ends: 4 + 3.75 + 3 + 1.75 =
// 12.5, and 12.5 * 2 / 4 = 6.25.
TEST_F(SamplerTest, StartTaskGivesTheHeightsTotalAndValueOfEachKind) {
  SetTerm("4-x^2");
  const struct {
    TSumKind Kind;
    std::vector<double> Heights;
    double Total;
    const char* Shown;
  } Cases[] = {
      {skUpper, {4, 3.75, 3, 1.75}, 12.5, "6.25"},
      {skLower, {3.75, 3, 1.75, 0}, 8.5, "4.25"},
      {skMidpoint, {3.9375, 3.4375, 2.4375, 0.9375}, 10.75, "5.375"},
  };
  for (const auto& c : Cases) {
    EXPECT_EQ(Bars(c.Kind, 0, 2, 4), c.Heights) << c.Kind;
    EXPECT_EQ(Task.SumTotal, c.Total) << c.Kind;
    EXPECT_EQ(FormatFloat("0.##########", SumValue(Task)), c.Shown) << c.Kind;
  }
  EXPECT_TRUE(Dialogs.Shown.empty());
}

// The pairs 19/20 and 100/101 sit on both sides of the two switches in the sample count.
TEST_F(SamplerTest, SampleCountFollowsN) {
  const struct {
    std::int64_t N;
    std::int32_t Samples;
  } Cases[] = {
      {-3, 5}, {0, 5}, {2, 5}, {19, 5}, {20, 3}, {100, 3}, {101, 2},
      {std::numeric_limits<std::int64_t>::max(), 2},
  };
  for (const auto& c : Cases) EXPECT_EQ(SamplesForPartCount(c.N), c.Samples) << c.N;
}

TEST_F(SamplerTest, EvalAtRoundsToDoubleAndReportsUndefinedValues) {
  const struct {
    const char* Term;
    double X;
    double Expected;
    bool Failed;
  } Cases[] = {
      {"4-x^2", 1.5, 1.75, false},
      {"1/3", 0, static_cast<double>(1.0L / 3), false},
      {"x*x", 1e154, static_cast<double>(static_cast<long double>(1e154) * 1e154), false},
      {"x*x", 1e155, 0, true},           // beyond the largest double
      {"exp(x)", 1000, 0, true},         // fits 80 bits, not a double
      {"x+x", DBL_MAX, 0, true},         // the rounding to double overflows
      {"x*1e-10", 1e-300, static_cast<double>(static_cast<long double>(1e-300) * 1e-10L), false},  // subnormal double
      {"1/x", 0, 0, true},
      {"ln(x)", -1, 0, true},
      {"ln(x)", 0, 0, true},
      {"sqrt(x)", -1e-30, 0, true},
      {"exp(x)", 20000, 0, true},        // 80-bit overflow inside the engine
  };
  for (const auto& c : Cases) {
    SetTerm(c.Term);
    // Starts as the opposite of the expected flag, so EvalAt must write it in both outcomes.
    bool failed = !c.Failed;
    EXPECT_EQ(Sampler.EvalAt(c.X, failed), c.Expected) << c.Term << " at " << c.X;
    EXPECT_EQ(failed, c.Failed) << c.Term << " at " << c.X;
    // The point is stored even when the evaluation fails.
    EXPECT_EQ(Task.XValue, static_cast<long double>(c.X)) << c.Term;
  }
  EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(SamplerTest, EvalAtWithoutATermFailsQuietly) {
  Engine.SetFormulaQuietly("sqrt(x");
  bool failed = false;
  EXPECT_EQ(Sampler.EvalAt(1, failed), 0);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(SamplerTest, UpperAndLowerSumsSkipUndefinedPoints) {
  SetTerm("ln(x)");
  // On [0; 0.5] only the point 0 fails; counted as 0 it would be the upper height.
  EXPECT_EQ(Bars(skUpper, 0, 1, 2), (std::vector<double>{std::log(0.5), 0}));
  // With five samples on [0; 0.5] the step is 0.125, so the lowest defined value is ln(0.125).
  EXPECT_EQ(Bars(skLower, 0, 1, 2), (std::vector<double>{std::log(0.125), std::log(0.5)}));
  EXPECT_EQ(Task.SumTotal, std::log(0.125) + std::log(0.5));
}

TEST_F(SamplerTest, WhereFIsUndefinedEverywhereTheHeightIsZero) {
  SetTerm("ln(x)");
  for (TSumKind kind : {skUpper, skLower, skMidpoint, skRandom}) {
    Task.SumKind = kind;
    Task.SamplesPerPart = 5;
    // A total other than 0 shows that an undefined bar leaves it as it was, rather than resetting
    // it.
    Task.SumTotal = 2.5;
    std::int32_t nonNegative = -1;
    EXPECT_EQ(Sampler.SubintervalHeight(-2, -1, nonNegative), 0) << kind;
    EXPECT_EQ(nonNegative, 1) << kind;
    EXPECT_EQ(Task.SumTotal, 2.5) << kind;
  }
  SetTerm("1/x");
  // The only midpoint of [-1; 1] is 0, where 1/x has no value.
  EXPECT_EQ(Bars(skMidpoint, -1, 1, 1), std::vector<double>{0});
}

TEST_F(SamplerTest, HeightNonNegativeFollowsTheSignOfTheHeight) {
  const struct {
    const char* Term;
    double Left, Right;
    double Height;
    std::int32_t NonNegative;
  } Cases[] = {
      {"x", -1, 0, -0.5, 0},
      {"x", -1, 1, 0, 1},
      {"0*(x-1)", -1, 1, -0.0, 1},   // 0 * (-1) is a negative zero, which counts as 0
      {"x-3", 1, 2, -1.5, 0},
  };
  Task.SumKind = skMidpoint;
  for (const auto& c : Cases) {
    SetTerm(c.Term);
    std::int32_t nonNegative = -1;
    const double height = Sampler.SubintervalHeight(c.Left, c.Right, nonNegative);
    EXPECT_EQ(height, c.Height) << c.Term;
    // EXPECT_EQ takes -0.0 and 0 as equal; only the sign bit tells them apart.
    EXPECT_EQ(std::signbit(height), std::signbit(c.Height)) << c.Term;
    EXPECT_EQ(nonNegative, c.NonNegative) << c.Term;
  }
}

TEST_F(SamplerTest, SamplePointsAccumulateTheStep) {
  SetTerm("x");
  Task.SamplesPerPart = 5;
  // The upper height of x is its last sample point: the running sum 0.1 + 4 * 0.15 lands one
  // unit above the double 0.7, where left + 4 * step would give 0.7 itself.
  Task.SumKind = skUpper;
  std::int32_t nonNegative;
  EXPECT_EQ(Sampler.SubintervalHeight(0.1, 0.7, nonNegative), std::nextafter(0.7, 1.0));
  Task.SumKind = skLower;
  EXPECT_EQ(Sampler.SubintervalHeight(0.1, 0.7, nonNegative), 0.1);
}

TEST_F(SamplerTest, RandomGeneratorStartsAtSeedZero) {
  TRandomGenerator fresh;
  EXPECT_EQ(fresh.Next(), std::ldexp(1.0L, -32));
  EXPECT_NEAR(static_cast<double>(fresh.Next()), 0.0313799, 1e-7);
  EXPECT_NEAR(static_cast<double>(fresh.Next()), 0.8610485, 1e-7);
  for (int i = 0; i < 1000; ++i) {
    const long double value = fresh.Next();
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 1);
  }
}

// The first draw of a fresh generator is 2^-32; times the width 1 it is added to the left end 2.
TEST_F(SamplerTest, FirstRandomPointLiesJustRightOfLeft) {
  SetTerm("x");
  EXPECT_EQ(Bars(skRandom, 2, 3, 1), std::vector<double>{2 + std::ldexp(1.0, -32)});
}

TEST_F(SamplerTest, RandomSumRepeatsExactlyFromAFreshGenerator) {
  SetTerm("4-x^2");
  const std::vector<double> first = Bars(skRandom, 0, 2, 4);
  const double firstTotal = Task.SumTotal;
  const std::vector<double> continued = Bars(skRandom, 0, 2, 4);
  EXPECT_NE(continued, first);

  // Assigning in place rewinds the generator the sampler already uses; without it the second pass
  // went on from the state the first one left.
  Random = TRandomGenerator();
  EXPECT_EQ(Bars(skRandom, 0, 2, 4), first);
  EXPECT_EQ(Task.SumTotal, firstTotal);
  for (std::size_t k = 0; k < first.size(); ++k) {
    // Each bar's height lies between f at the ends of its subinterval.
    EXPECT_LE(first[k], 4 - (0.5 * k) * (0.5 * k));
    EXPECT_GE(first[k], 4 - (0.5 * (k + 1)) * (0.5 * (k + 1)));
  }
}

// If undefined bars drew nothing, every later bar would get a different random point.
TEST_F(SamplerTest, EveryRandomBarDrawsOneValueEvenWhereUndefined) {
  SetTerm("ln(x)");
  TRandomGenerator reference;
  Bars(skRandom, -3, -1, 3);
  for (int i = 0; i < 3; ++i) reference.Next();
  EXPECT_EQ(Random.Seed, reference.Seed);
  EXPECT_EQ(Random.Next(), reference.Next());
}

TEST_F(SamplerTest, SumValueIsComputedInExtendedPrecision) {
  Task.IntervalA = 0;
  Task.IntervalB = 1;
  Task.SumTotal = 1;
  Task.PartCount = 3;
  EXPECT_EQ(SumValue(Task), 1.0L / 3);
  // Holds only where long double is wider than double.
  EXPECT_NE(SumValue(Task), static_cast<long double>(1.0 / 3));
  Task.IntervalA = 3;  // a greater than b is allowed: the value turns negative
  Task.IntervalB = 1;
  Task.SumTotal = 6;
  Task.PartCount = 4;
  // (1 - 3) * 6 / 4 = -3.
  EXPECT_EQ(SumValue(Task), -3);
}

} // namespace
