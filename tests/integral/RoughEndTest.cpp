// The integral next to a rough end on its own: tails whose integral is known in closed form,
// and tails that diverge.

#include <gtest/gtest.h>

#include <cmath>

#include "integral/IntegralTerm.h"
#include "integral/RoughEnd.h"

namespace {

constexpr std::int64_t Budget = 1 << 22;

TEST(RoughEndTest, KnownTailsLieWithinTheBound) {
  const struct {
    const char* Term;
    TBreak Left, Right;
    long double Integral;
  } Cases[] = {
      {"1/sqrt(x)", {0, true}, {1, false}, 2},
      {"ln(x)", {0, true}, {1, false}, -1},
      {"1/sqrt(1-x)", {0, false}, {1, true}, 2},
      {"x^2", {0, true}, {1, true}, 1.0L / 3},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const auto term = ParseIntegralTerm(c.Term);
    ASSERT_TRUE(term);
    TTermPoints points(*term, nullptr, Budget);
    const TNearEnd end = IntegrateNearEnd(points, c.Left, c.Right, 1);
    ASSERT_EQ(end.Outcome, TNearEndOutcome::Value);
    EXPECT_LE(std::fabs(end.Value - c.Integral), end.Bound);
    EXPECT_LT(end.Bound, 1e-9L);
    // Each term keeps its sign there: the rule's value for |f| is the integral's size.
    EXPECT_NEAR(end.L1, std::fabs(c.Integral), 1e-9L);
  }
}

TEST(RoughEndTest, DivergentTailsAreNoValue) {
  for (const char* text : {"1/x", "1/x^2"}) {
    SCOPED_TRACE(text);
    const auto term = ParseIntegralTerm(text);
    ASSERT_TRUE(term);
    TTermPoints points(*term, nullptr, Budget);
    const TNearEnd end = IntegrateNearEnd(points, {0, true}, {1, false}, 1);
    EXPECT_NE(end.Outcome, TNearEndOutcome::Value);
  }
}

TEST(RoughEndTest, SignsAreThoseTheTermShowed) {
  const auto term = ParseIntegralTerm("ln(x)");
  ASSERT_TRUE(term);
  TTermPoints points(*term, nullptr, Budget);
  const TNearEnd end = IntegrateNearEnd(points, {0, true}, {2, false}, 1);
  EXPECT_TRUE(end.Signs.Positive);
  EXPECT_TRUE(end.Signs.Negative);
}

} // namespace
