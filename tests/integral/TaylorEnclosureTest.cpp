// The Taylor coefficients' convolutions on their own: sums of rounded products that are
// widened once must still hold the exact coefficient, where a product rounds, over many terms,
// below the normal range and where the sizes overflow.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "integral/IntegralTerm.h"
#include "integral/TaylorEnclosure.h"

namespace {

TTaylorSeries SeriesAt(const char* text, long double x) {
  const auto term = ParseIntegralTerm(text);
  EXPECT_TRUE(term) << text;
  TTaylorStacks stack;
  TTaylorSeries series;
  EXPECT_TRUE(TaylorEnclosure(term->Enclosure(), x, x, stack, series)) << text;
  return series;
}

// (1 + 2^-40)^2 = 1 + 2^-39 + 2^-80 needs 81 bits: the product rounds, and the coefficient's
// range must reach past both 80-bit neighbours of the exact value.
TEST(TaylorEnclosureTest, ARoundedProductStaysInside) {
  const TTaylorSeries series = SeriesAt("x*x", 1 + 0x1p-40L);
  EXPECT_LE(series[0].Lo, 1 + 0x1p-39L);
  EXPECT_GE(series[0].Hi, 1 + 0x1p-39L + 0x1p-63L);
  EXPECT_LT(series[0].Hi - series[0].Lo, 0x1p-58L);
}

TEST(TaylorEnclosureTest, CoefficientsHoldTheExactOnesAtTheEdgesOfTheRange) {
  // f^(k)(x) / k! at x, to 36 digits.
  const struct {
    const char* Name;
    const char* Term;
    long double X;
    int K;
    long double Exact;
  } Cases[] = {
      // Every product of the sine's weighted convolutions is non-zero.
      {"many terms", "sin(1/x)", 0.01L, 7, 1185622682474392685995225.27937825665L},
      {"many terms", "sin(1/x)", 0.01L, 14, 1.06659473665465854309877202529875175e+45L},
      {"subnormal", "exp(x)", -11350, 14, 6.5648082594115416853470444707223905e-4941L},
      // The sum of the sizes overflows: the step-by-step sum decides.
      {"near the largest", "exp(x)", 11355, 14, 2.97463483390087970328439188054150613e+4920L},
      // The same for a product, whose convolution has no weights: (e^(2x))' = 2 e^(2x).
      {"near the largest", "exp(x)*exp(x)", 5677.5L, 1, 5.18647163526949045418192623553526071e+4931L},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(std::string(c.Name) + ": " + c.Term);
    const TTaylorSeries series = SeriesAt(c.Term, c.X);
    EXPECT_LE(series[c.K].Lo, c.Exact);
    EXPECT_GE(series[c.K].Hi, c.Exact);
    EXPECT_LT(series[c.K].Hi - series[c.K].Lo, std::fabs(c.Exact) * 1e-12L + 64 * LDBL_TRUE_MIN);
  }
}

} // namespace

// A series cut at a lower order has the whole series' coefficients up to it, bit for bit:
// every recurrence takes coefficient k from those below k.
TEST(TaylorEnclosureTest, ASeriesCutAtALowerOrderKeepsItsCoefficients) {
  const char* const Terms[] = {"sin(1/x)", "exp(x)*cos(x)", "ln(x)+sqrt(x)", "arcsin(x/2)", "arcctg(x)",
                               "th(x)",    "tg(x)^3",       "x^1.5",         "abs(x-3)*sgn(x)"};
  for (const char* text : Terms) {
    const auto term = ParseIntegralTerm(text);
    ASSERT_TRUE(term) << text;
    TTaylorStacks stack;
    TTaylorSeries whole;
    ASSERT_TRUE(TaylorEnclosure(term->Enclosure(), 0.75L, 0.875L, stack, whole)) << text;
    for (const int order : {1, 3}) {
      TTaylorSeries cut;
      ASSERT_TRUE(TaylorEnclosure(term->Enclosure(), 0.75L, 0.875L, stack, cut, order)) << text;
      for (int k = 0; k <= TaylorOrder; ++k) {
        EXPECT_EQ(cut[k].Lo, k <= order ? whole[k].Lo : 0) << text << ", order " << order << ", k " << k;
        EXPECT_EQ(cut[k].Hi, k <= order ? whole[k].Hi : 0) << text << ", order " << order << ", k " << k;
      }
    }
  }
}
