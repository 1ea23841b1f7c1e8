// The integral next to a rough end on its own, and the model of the term in the distance to
// the end that proves it: tails whose integral is known in closed form, tails that diverge,
// and what the model keeps exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integral/EndModel.h"
#include "integral/IntegralTerm.h"
#include "integral/RoughEnd.h"

namespace {

constexpr std::int64_t Budget = 1 << 22;

TEST(RoughEndTest, KnownTailsLieWithinAProvenTightBound) {
  const long double w = 0x1p-16L;
  const struct {
    const char* Term;
    TBreak Left, Right;
    long double Integral;
  } Cases[] = {
      {"1/sqrt(x)", {0, true}, {w, false}, 2 * std::sqrt(w)},
      {"1/sqrt(1-x)", {1 - w, false}, {1, true}, 2 * std::sqrt(w)},  // a right end as tight as a left one
      {"ln(x)", {0, true}, {w, false}, w * (std::log(w) - 1)},
      {"x^(-0.9)", {0, true}, {w, false}, 10 * std::pow(w, 0.1L)},
      // pi/2 - arcsin(1 - w): the cancelling 1 - x^2 at both ends of [-1; 1].
      {"1/sqrt(1-x^2)", {1 - w, false}, {1, true}, std::acos(1 - w)},
      {"1/sqrt(1-x^2)", {-1, true}, {-1 + w, false}, std::acos(1 - w)},
      {"x^2", {0, true}, {1, true}, 1.0L / 3},  // both ends at once
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const auto term = ParseIntegralTerm(c.Term);
    ASSERT_TRUE(term);
    TTermPoints points(*term, nullptr, Budget);
    const TNearEnd end = IntegrateNearEnd(points, c.Left, c.Right, std::fabs(c.Integral));
    ASSERT_EQ(end.Outcome, TNearEndOutcome::Value);
    EXPECT_LE(std::fabs(end.Value - c.Integral), end.Bound + 4 * std::fabs(c.Integral) * 0x1p-63L);
    EXPECT_LT(end.Bound, 1e-17L * std::fabs(c.Integral));
    // The size of the integral of |f|, for the demand: no smaller than the integral.
    EXPECT_GE(end.L1, std::fabs(c.Integral) * (1 - 1e-15L));
    EXPECT_LT(end.L1, 4 * std::fabs(c.Integral));
  }
}

TEST(RoughEndTest, DivergentTailsAreNoValue) {
  const struct {
    const char* Term;
    TBreak Left, Right;
  } Cases[] = {
      {"1/x", {0, true}, {1, false}},
      {"1/x^2", {0, true}, {1, false}},
      {"1/(1-x)", {0, false}, {1, true}},
      {"x^(-1.0)", {0, true}, {1, false}},
      {"ln(x)/x", {0, true}, {0.5, false}},  // no model proves it: the growth of |f| does
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const auto term = ParseIntegralTerm(c.Term);
    ASSERT_TRUE(term);
    TTermPoints points(*term, nullptr, Budget);
    EXPECT_EQ(IntegrateNearEnd(points, c.Left, c.Right, 1).Outcome, TNearEndOutcome::Divergent);
  }
}

TEST(RoughEndTest, SignsAreThoseTheTermShowed) {
  const auto term = ParseIntegralTerm("ln(x)");
  ASSERT_TRUE(term);
  TTermPoints points(*term, nullptr, Budget);
  const TNearEnd end = IntegrateNearEnd(points, {0, true}, {2, false}, 1);
  ASSERT_EQ(end.Outcome, TNearEndOutcome::Value);
  EXPECT_TRUE(end.Signs.Positive);
  EXPECT_TRUE(end.Signs.Negative);
  // ln(x) changes its sign at 1: the area may differ from |integral| by twice that part.
  EXPECT_GT(end.AreaBound, 2 * (2 * std::log(2.0L) - 1));
}

TEST(EndModelTest, TheDistanceToARightEndIsExact) {
  // 1 - x at the end 1 is t itself, also for t = 2^-70, where 1 - t is no 80-bit number.
  const auto term = ParseIntegralTerm("1-x");
  ASSERT_TRUE(term);
  std::vector<TEndModel> stack;
  const TEndModel model = ModelNearEnd(*term, {1, false, 0x1p-70L, 0x1p-69L}, stack);
  ASSERT_TRUE(model.Valid);
  EXPECT_EQ(model.Power.Lo, 1);
  EXPECT_EQ(model.Power.Hi, 1);
  EXPECT_EQ(model.Coefficients[0].Lo, 1);
  EXPECT_EQ(model.Coefficients[0].Hi, 1);
  const TRange values = ModelValues(model, 0x1p-70L, 0x1p-69L);
  EXPECT_LE(values.Lo, 0x1p-70L);
  EXPECT_GE(values.Hi, 0x1p-69L);
  EXPECT_GT(values.Lo, 0x1p-70L * (1 - 1e-16L));
}

TEST(EndModelTest, PowersOfTheDistanceAndTheirCoefficients) {
  const struct {
    const char* Term;
    long double End;
    bool Left;
    long double Power, Lead;  // f ~ Lead * t^Power at the end
  } Cases[] = {
      {"1/sqrt(1-x^2)", 1, false, -0.5L, 1 / std::sqrt(2.0L)},
      {"1/sqrt(1-x^2)", -1, true, -0.5L, 1 / std::sqrt(2.0L)},
      {"sin(x)/x", 0, true, 0, 1},
      {"ctg(x)-1/x", 0, true, 1, -1.0L / 3},  // the leading 1/t cancels exactly
      {"(1-cos(x))/x^2", 0, true, 0, 0.5L},
      {"1/sqrt(x-0.5)", 0.5L, true, -0.5L, 1},  // 0.5 is its decimal exactly
      {"1/sqrt(sin(x))", 0, true, -0.5L, 1},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const auto term = ParseIntegralTerm(c.Term);
    ASSERT_TRUE(term);
    std::vector<TEndModel> stack;
    const TEndModel model = ModelNearEnd(*term, {c.End, c.Left, 0, 0x1p-20L}, stack);
    ASSERT_TRUE(model.Valid);
    EXPECT_LE(model.Power.Lo, c.Power);
    EXPECT_GE(model.Power.Hi, c.Power);
    EXPECT_LT(model.Power.Hi - model.Power.Lo, 1e-18L);
    const TRange lead = CoefficientRange(model, 0, 0x1p-20L);
    EXPECT_LE(lead.Lo, c.Lead);
    EXPECT_GE(lead.Hi, c.Lead);
    EXPECT_LT(lead.Hi - lead.Lo, 1e-5L);
  }
}

// Fault pinned: sin, cos and e^u of an argument that vanishes at the end were their series
// only in the core; at a node away from the end their plain range was taken, and 1 - cos t
// lost its digits to the cancellation (2^-43 of the value at t = 2^-10), which gave
// (1-cos(x))/x^2 on [-1; 1] the bound 4,7E-14. The series of an order that suits |u| keeps
// them at the nodes too.
TEST(EndModelTest, CancellingSeriesKeepTheirDigitsAtTheNodes) {
  const struct {
    const char* Term;
    long double (*Truth)(long double t);
  } Cases[] = {
      {"(1-cos(x))/x^2", [](long double t) { const long double s = std::sin(t / 2) / t; return 2 * s * s; }},
      {"(exp(x)-1)/x", [](long double t) { return std::expm1(t) / t; }},
      {"(x-sin(x))/x^3", [](long double t) {
         long double sum = 0, term = 1.0L / 6;
         for (int k = 3; term != 0; k += 2) sum += term, term *= -t * t / ((k + 1) * (k + 2));
         return sum;
       }},
      {"sin(x)/x", [](long double t) { return std::sin(t) / t; }},
  };
  for (const auto& c : Cases) {
    for (const long double t : {0x1p-10L, 0x1p-3L, 0.75L}) {
      SCOPED_TRACE(std::string(c.Term) + " at " + std::to_string(static_cast<double>(t)));
      const auto term = ParseIntegralTerm(c.Term);
      ASSERT_TRUE(term);
      std::vector<TEndModel> stack;
      const TEndModel model = ModelNearEnd(*term, {0, true, t, t}, stack);
      ASSERT_TRUE(model.Valid);
      const TRange values = ModelValues(model, t, t);
      const long double truth = c.Truth(t);
      EXPECT_LE(values.Lo, truth * (1 + 1e-18L));
      EXPECT_GE(values.Hi, truth * (1 - 1e-18L));
      EXPECT_LE(values.Hi - values.Lo, 0x1p-58L * truth);
    }
  }
}

TEST(EndModelTest, LogarithmsNextToTheEndIntegrateInClosedForm) {
  // The core [0; w] of a logarithmic end is known to a few units of its last place: ln t is a
  // term of its own, not a power of t times a range around half its size.
  constexpr long double W = 0x1p-10L;
  const long double lnW = std::log(W);
  const struct {
    const char* Term;
    long double End;
    bool Left;
    long double Truth;  // the integral over the distance [0; W] to the end
  } Cases[] = {
      {"ln(x)", 0, true, W * (lnW - 1)},
      {"ln(1-x)", 1, false, W * (lnW - 1)},
      {"x*ln(x)", 0, true, W * W * (lnW / 2 - 0.25L)},
      {"ln(x)/sqrt(x)", 0, true, std::sqrt(W) * (2 * lnW - 4)},
      {"3*ln(x)+2", 0, true, 3 * W * (lnW - 1) + 2 * W},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const auto term = ParseIntegralTerm(c.Term);
    ASSERT_TRUE(term);
    std::vector<TEndModel> stack;
    const TEndModel model = ModelNearEnd(*term, {c.End, c.Left, 0, W}, stack);
    ASSERT_TRUE(model.Valid);
    TRange integral;
    long double absolute;
    ASSERT_TRUE(ModelIntegral(model, W, integral, absolute));
    const long double slack = 1e-18L * std::fabs(c.Truth);
    EXPECT_LE(integral.Lo, c.Truth + slack);
    EXPECT_GE(integral.Hi, c.Truth - slack);
    EXPECT_LE(integral.Hi - integral.Lo, 0x1p-55L * std::fabs(c.Truth));
    EXPECT_GE(absolute, std::fabs(c.Truth) - slack);
    // The values over the core keep the term's sign (ln t <= 0 there).
    if (c.Term[0] != '3') {
      EXPECT_LE(ModelValues(model, 0, W).Hi, 0);
    }
  }
}

TEST(RoughEndTest, TheRootsModelSettlesAWideCellAtTheEnd) {
  // Roots go through the model as a series of high order in the distance: a cell of 2^-8
  // next to the end of 1/sqrt(1-x^2) is settled by the model at once, without levels.
  const auto term = ParseIntegralTerm("1/sqrt(1-x^2)");
  ASSERT_TRUE(term);
  TTermPoints points(*term, nullptr, Budget);
  EXPECT_TRUE(CoreSettlesEnd(points, {1 - 0x1p-8L, false}, {1, true}, 3.14L));
  EXPECT_TRUE(CoreSettlesEnd(points, {-1, true}, {-1 + 0x1p-8L, false}, 3.14L));
}

TEST(EndModelTest, ValuesHoldTheEvaluatorsValueAtPoints) {
  // At points 80 bits hold, the model's range over a point must hold the term's value.
  for (const char* text : {"1/sqrt(1-x^2)", "ln(x)/sqrt(x)", "ctg(x)-1/x", "arcsin(x)", "x^(-0.9)", "exp(-1/x^2)", "x*ln(x)"}) {
    SCOPED_TRACE(text);
    const auto term = ParseIntegralTerm(text);
    ASSERT_TRUE(term);
    TTermPoints points(*term, nullptr, Budget);
    std::vector<TEndModel> stack;
    const bool atMinusOne = text[0] == '1' || text[0] == 'a';
    for (const long double t : {0x1p-3L, 0x1p-10L, 0.3L, 0x1p-40L}) {
      const long double end = atMinusOne ? -1 : 0;
      const TEndModel model = ModelNearEnd(*term, {end, true, t, t}, stack);
      ASSERT_TRUE(model.Valid);
      const TRange values = ModelValues(model, t, t);
      long double value;
      ASSERT_TRUE(points.Value(end + t, value));
      const long double error = points.Error(end + t, value);
      EXPECT_LE(values.Lo, value + error) << static_cast<double>(t);
      EXPECT_GE(values.Hi, value - error) << static_cast<double>(t);
    }
  }
}

TEST(EndModelTest, NoModelWhereAnOperationMayFail) {
  // Undefined right of the end: no model.
  for (const char* text : {"sqrt(-x)", "ln(x-1)"}) {
    SCOPED_TRACE(text);
    const auto term = ParseIntegralTerm(text);
    ASSERT_TRUE(term);
    std::vector<TEndModel> stack;
    EXPECT_FALSE(ModelNearEnd(*term, {0, true, 0, 0x1p-10L}, stack).Valid);
  }
}

} // namespace
