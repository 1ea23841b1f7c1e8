// One Gauss cell on its own: its enclosure holds the integral over the cell, known in closed
// form, and is narrow; a cell where the term is not smooth and defined is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "integral/GaussCell.h"
#include "integral/IntegralTerm.h"

namespace {

constexpr std::int64_t Budget = 1 << 20;

std::unique_ptr<const TIntegralTerm> Term(const char* text) {
  auto term = ParseIntegralTerm(text);
  EXPECT_TRUE(term) << text;
  return term;
}

TEST(GaussCellTest, TheEnclosureHoldsTheIntegralOverTheCell) {
  const struct {
    const char* Term;
    long double Lo, Hi;
    long double Integral;  // in closed form, to 80 bits
    long double Width;     // the enclosure is narrower than this
  } Cases[] = {
      {"x^2", 0, 1, 1.0L / 3, 1e-17L},
      {"exp(x)", 0, 1, 1.718281828459045235360287471352662498L, 3e-17L},
      {"sin(x)", 0, 1, 0.459697694131860282599063392557023396L, 1e-17L},
      {"1/(1+x^2)", 0, 0.125L, std::atan(0.125L), 1e-15L},
      {"4-x^2", -0.25L, 0.25L, 2 - 0.25L * 0.25L * 0.25L * 2 / 3, 1e-17L},
      // the points' + - * and powers rounded by their exact errors and the abscissas' exact
      // tails: widths of a half to a fifth of those that widening each step and the
      // abscissas' units gave
      {"x^10-x^9", 0, 1, -1.0L / 110, 4e-19L},
      {"x^4-4*x^3+6*x^2-4*x+1", 0, 2, 0.4L, 1.5e-17L},
      {"x^5-3*x^3+x", 0, 1, 1.0L / 6 - 0.75L + 0.5L, 8e-19L},
      {"x*(x-0.3)", 0, 1, 1.0L / 3 - 0.15L, 4.2e-19L},  // a literal between its neighbours
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const auto term = Term(c.Term);
    TTermPoints points(*term, nullptr, Budget);
    TGaussCell cell;
    ASSERT_TRUE(GaussCell(points, c.Lo, c.Hi, cell));
    EXPECT_LE(cell.Integral.Lo, c.Integral);
    EXPECT_GE(cell.Integral.Hi, c.Integral);
    EXPECT_LT(cell.Integral.Hi - cell.Integral.Lo, c.Width);
    EXPECT_LE(cell.Truncation.Lo, 0 + cell.Truncation.Hi);
  }
}

// The slope's enclosure holds f' over the cell: 2x on [0; 1] is 0 ... 2.
TEST(GaussCellTest, TheSlopeHoldsTheDerivative) {
  const auto term = Term("x^2");
  TTermPoints points(*term, nullptr, Budget);
  TGaussCell cell;
  ASSERT_TRUE(GaussCell(points, 0, 1, cell));
  EXPECT_LE(cell.Slope.Lo, 0);
  EXPECT_GE(cell.Slope.Hi, 2);
  EXPECT_LT(cell.Slope.Hi - cell.Slope.Lo, 3);
}

TEST(GaussCellTest, CellsWhereTheTermIsNotSmoothAndDefinedAreRefused) {
  const struct {
    const char* Term;
    long double Lo, Hi;
  } Cases[] = {
      {"1/x", -1, 1},       // a pole
      {"abs(x)", -1, 1},    // a kink
      {"sqrt(x)", -2, -1},  // undefined
      {"heaviside(x)", -1, 1},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const auto term = Term(c.Term);
    TTermPoints points(*term, nullptr, Budget);
    TGaussCell cell;
    EXPECT_FALSE(GaussCell(points, c.Lo, c.Hi, cell));
  }
}

// A cell whose rule's error alone exceeds the limit stops after its Taylor series, with the
// same error and slope as the whole cell and without evaluating its nodes; under a limit
// above that error it is the whole cell, bit for bit.
TEST(GaussCellTest, ACoarseCellStopsBeforeItsNodes) {
  const auto term = Term("sin(1/x)");
  TTermPoints points(*term, nullptr, Budget);
  TGaussCell whole;
  ASSERT_TRUE(GaussCell(points, 0.01L, 0.02L, whole));
  const long double error = std::max(-whole.Truncation.Lo, whole.Truncation.Hi);
  ASSERT_GT(error, 0);
  const std::int64_t wholeCost = Budget - points.Budget();

  TTermPoints coarsePoints(*term, nullptr, Budget);
  TGaussCell coarse;
  ASSERT_TRUE(GaussCell(coarsePoints, 0.01L, 0.02L, coarse, error / 2));
  EXPECT_TRUE(coarse.Coarse);
  EXPECT_EQ(coarse.Truncation.Lo, whole.Truncation.Lo);
  EXPECT_EQ(coarse.Truncation.Hi, whole.Truncation.Hi);
  EXPECT_EQ(coarse.Slope.Lo, whole.Slope.Lo);
  EXPECT_EQ(coarse.Slope.Hi, whole.Slope.Hi);
  // The seven nodes, each an enclosure and a value, are left out.
  EXPECT_EQ(Budget - coarsePoints.Budget(), wholeCost - 14);

  TGaussCell fine;
  ASSERT_TRUE(GaussCell(points, 0.01L, 0.02L, fine, error * 2));
  EXPECT_FALSE(fine.Coarse);
  EXPECT_FALSE(whole.Coarse);
  EXPECT_EQ(fine.Integral.Lo, whole.Integral.Lo);
  EXPECT_EQ(fine.Integral.Hi, whole.Integral.Hi);
  EXPECT_EQ(fine.L1, whole.L1);
}

// Where the seven-point rule's error exceeds the limit, a rule of 10 or 15 nodes takes the
// cell when its own error stays below it: sin(10x) over up to some ten radians in one cell,
// its enclosure as narrow as the seven nodes give on a cell of one radian.
TEST(GaussCellTest, ACellTooWideForSevenNodesTakesTheRuleOfMoreNodes) {
  const struct {
    long double Hi;
    long double Integral;  // (1 - cos(10 Hi)) / 10
    int Points;            // 0: coarse
  } Cases[] = {
      {0.1L, 0.0459697694131860282599063392557023396L, 7},
      {0.3L, 0.198999249660044545727157279473126130L, 10},
      {0.5L, 0.0716337814536773735533360828486442692L, 15},
      {0.8L, 0.114550003380861352586884138183119468L, 15},
      {3, 0, 0},  // thirty radians: too wide for every rule
  };
  const auto term = Term("sin(10*x)");
  constexpr long double Limit = 1e-19L;
  for (const auto& c : Cases) {
    SCOPED_TRACE(static_cast<double>(c.Hi));
    TTermPoints points(*term, nullptr, Budget);
    TGaussCell cell;
    ASSERT_TRUE(GaussCell(points, 0, c.Hi, cell, Limit));
    EXPECT_EQ(cell.Coarse, c.Points == 0);
    if (c.Points == 0) continue;
    EXPECT_EQ(cell.Points, c.Points);
    EXPECT_LE(std::max(-cell.Truncation.Lo, cell.Truncation.Hi), Limit);
    EXPECT_LE(cell.Integral.Lo, c.Integral);
    EXPECT_GE(cell.Integral.Hi, c.Integral);
    EXPECT_LT(cell.Integral.Hi - cell.Integral.Lo, 2e-18L);
    EXPECT_LE(cell.Integral.Lo, cell.Center);
    EXPECT_GE(cell.Integral.Hi, cell.Center);
  }
}

} // namespace
