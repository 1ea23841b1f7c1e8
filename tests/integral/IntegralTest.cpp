#include "integral/Integral.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "integral/IntegralTerm.h"
#include "integral/IntegralText.h"
#include "expression/ExprEngine.h"
#include "support/FakeDialogs.h"

namespace {

// Reference values to 36 digits (from the closed forms).
constexpr long double E = 2.71828182845904523536028747135266250L;
constexpr long double Pi = 3.14159265358979323846264338327950288L;
constexpr long double Sqrt2 = 1.41421356237309504880168872420969808L;
constexpr long double Ln2 = 0.693147180559945309417232121458176568L;
// 2 pi as the double the user's bound b holds.
constexpr double TwoPi = 6.283185307179586;

class IntegralTest : public ::testing::Test {
protected:
  void SetUp() override { Engine.Variables() = {"x"}; }

  TIntegralReport Compute(const char* text, double a, double b, bool withArea = false) {
    EXPECT_TRUE(Engine.SetFormulaQuietly(text)) << text;
    const TIntegralTerm term(*Engine.Tree());
    TIntegralOptions options;
    options.WithArea = withArea;
    return ComputeIntegral(term, a, b, options);
  }

  static long double Ulp(long double v) {
    const long double magnitude = std::fabs(v);
    return std::nextafter(magnitude, std::numeric_limits<long double>::infinity()) - magnitude;
  }

  TFakeDialogs Dialogs;
  TExprEngine Engine{Dialogs};
};

struct TCase {
  const char* Term;
  double A, B;
  long double Truth;
};

// The value and its bound as the user would read them, for the messages.
std::string Shown(const TIntegralResult& result) { return IntegralLine(result); }

TEST_F(IntegralTest, SmoothTermsAreExactToAFewUnitsInTheLastPlace) {
  const TCase Cases[] = {
      {"4-x^2", 0, 2, 16.0L / 3},
      {"exp(x)", 0, 1, E - 1},
      {"1/(1+x^2)", 0, 1, Pi / 4},
      {"sqrt(x)", 0, 1, 2.0L / 3},                // the slope is infinite at 0
      {"x^5-3*x^3+x", 0, 2, 2.0L / 3},
      {"4-x^2", 2, 0, -16.0L / 3},               // a > b: the negative
      {"1/sqrt(x)", 0, 1, 2},                     // improper, convergent
      {"ln(x)", 0, 1, -1},                        // improper: ln 0 is no value
      {"x*ln(x)", 0, 1, -0.25L},
      {"ln(x)/sqrt(x)", 0, 1, -4},
      {"x^(-1)", 1, 2, Ln2},                      // the power through e^(p ln x)
      {"exp(-x^2)", -10, 10, 1.77245385090551602729816748334114518L},
  };
  for (const TCase& c : Cases) {
    const TIntegralResult result = Compute(c.Term, c.A, c.B).Integral;
    ASSERT_EQ(result.Outcome, TIntegralOutcome::Value) << c.Term;
    const long double error = std::fabs(result.Value - c.Truth);
    EXPECT_LE(error, result.Bound) << c.Term << ": " << Shown(result);
    EXPECT_LE(error, 8 * Ulp(c.Truth)) << c.Term << ": " << Shown(result);
    // A bound that is a bound, yet tells the precision: the rounding of values up to 32
    // (x^5 at 2) makes the widest.
    EXPECT_LE(result.Bound, 1e-16L * (std::fabs(c.Truth) + 1)) << c.Term << ": " << Shown(result);
  }
}

TEST_F(IntegralTest, KinksJumpsAndHardCasesKeepTheirBound) {
  const TCase Cases[] = {
      {"abs(x-1)", 0, 3, 2.5L},
      {"sgn(x)", -1, 2, 1},
      {"h(x-0.5)", 0, 1, 0.5L},
      {"h(x)", -1, 1, 1},                          // h(0) is 1; a single point changes no integral
      {"abs(sin(x))", 0, 100, 63.8623188722876839341019385139508425L},  // 31 kinks
      {"1/sqrt(x-0.5)", 0.5, 1, Sqrt2},           // singular at 0.5, which 80 bits resolve to 5e-20 only
      {"sin(x)/x", -1, 1, 1.89216614073436602988270662764635932L},  // undefined at 0 alone
      {"tg(x)", 0, 1, 0.615626470386014262147037516408891863L},
      {"1/(1+25*x^2)", -1, 1, 0.549360306778006344344508770577984459L},
      {"exp(-1/x^2)", -1, 1, 0.178147711781560690192582318168043391L},
      {"sin(x)", 0, TwoPi, 2.99951956495191132156656309869048738e-32L},
      // Fault pinned: every point of the quadratures missed the peak of width 1e-5, and the
      // rules agreed on 1 with a bound of 1e-18; the Taylor enclosure now finds it.
      {"1+exp(-10000000000*(x-0.3)^2)", 0, 1, 1.00001772453850905516027298167483341L},
      {"1/((x-0.3)^2+1e-6)", 0, 1, 3136.83076214530129339929633578418914L},
  };
  for (const TCase& c : Cases) {
    const TIntegralResult result = Compute(c.Term, c.A, c.B).Integral;
    ASSERT_EQ(result.Outcome, TIntegralOutcome::Value) << c.Term;
    EXPECT_LE(std::fabs(result.Value - c.Truth), result.Bound) << c.Term << ": " << Shown(result);
    EXPECT_LE(result.Bound, 1e-8L * (std::fabs(c.Truth) + 1)) << c.Term << ": " << Shown(result);
  }
}

TEST_F(IntegralTest, EqualBoundsGiveZeroWhateverTheTerm) {
  for (const char* term : {"4-x^2", "ln(x)", "1/x"}) {
    const TIntegralResult result = Compute(term, 0, 0).Integral;
    EXPECT_EQ(result.Outcome, TIntegralOutcome::Value) << term;
    EXPECT_EQ(result.Value, 0) << term;
    EXPECT_EQ(result.Bound, 0) << term;
  }
}

TEST_F(IntegralTest, Verdicts) {
  const struct {
    const char* Term;
    double A, B;
    TIntegralOutcome Outcome;
  } Cases[] = {
      {"ln(x)", -1, 1, TIntegralOutcome::DoesNotExist},        // undefined on [-1; 0]
      {"sqrt(x)", -1, 1, TIntegralOutcome::DoesNotExist},
      {"x^(-1)", -1, 1, TIntegralOutcome::DoesNotExist},       // a negative base has no real power
      {"1e5000", 0, 1, TIntegralOutcome::DoesNotExist},        // the literal never converts
      {"1/x^2", 0, 1, TIntegralOutcome::DoesNotExist},         // diverges at 0
      {"1/x", -1, 1, TIntegralOutcome::DoesNotExist},          // diverges on both sides of 0
      {"1/(x-0.3)^2", 0, 1, TIntegralOutcome::DoesNotExist},   // a pole without a sign change
      {"tg(x)", 0, 2, TIntegralOutcome::DoesNotExist},         // the pole at pi/2
      {"exp(x)", 0, 12000, TIntegralOutcome::DoesNotExist},    // beyond the 80-bit range from 11357 on
      {"exp(x)", 0, 710, TIntegralOutcome::DoesNotExist},      // beyond the double range from 709.78 on
      {"sin(1/x)", 0, 1, TIntegralOutcome::NotDeterminable},   // oscillates without end near 0
      {"sin(1000000*x)", 0, 1000, TIntegralOutcome::NotDeterminable},
      {"x", 0, 1e300, TIntegralOutcome::NotDeterminable},      // the integral is beyond the double range
  };
  for (const auto& c : Cases) {
    const TIntegralReport report = Compute(c.Term, c.A, c.B, true);
    EXPECT_EQ(report.Integral.Outcome, c.Outcome) << c.Term << ": " << Shown(report.Integral);
    EXPECT_EQ(report.Area.Outcome, c.Outcome) << c.Term << ": " << Shown(report.Area);
  }
}

TEST_F(IntegralTest, AreaAndSignChange) {
  const struct {
    const char* Term;
    double A, B;
    long double Integral, Area;
    bool ChangesSign;
  } Cases[] = {
      {"x", -1, 1, 0, 1, true},
      {"x", 1, -1, 0, 1, true},                                          // the area stays positive
      {"sin(x)", 0, TwoPi, 2.99951956495191132156656309869048738e-32L, 4 - 2.99951956495191132156656309869048738e-32L, true},
      {"4-x^2", 0, 2, 16.0L / 3, 16.0L / 3, false},                      // 0 at the end only
      {"x^2-1", -1, 1, -4.0L / 3, 4.0L / 3, false},
      {"x^5-3*x^3+x", 0, 2, 2.0L / 3, 2.53005664791649141367431139060939686L, true},
      {"sgn(x)", -1, 2, 1, 3, true},
      {"ln(x)", 0, 2, 2 * Ln2 - 2, 2 * Ln2, true},
      // Fault pinned: each piece ends at the zero, so the enclosure of every cell straddled 0
      // and neither sign was noted; the area stood there without its sign change.
      {"sin(x)", -1, 2, 0.956449142415282104398504836943738793L, 1.87584453067900266959663162205778559L, true},
      {"x^2-1", 0, 2, 2.0L / 3, 2, true},
  };
  for (const auto& c : Cases) {
    const TIntegralReport report = Compute(c.Term, c.A, c.B, true);
    ASSERT_EQ(report.Integral.Outcome, TIntegralOutcome::Value) << c.Term;
    ASSERT_EQ(report.Area.Outcome, TIntegralOutcome::Value) << c.Term;
    EXPECT_LE(std::fabs(report.Integral.Value - c.Integral), report.Integral.Bound) << c.Term << ": " << Shown(report.Integral);
    EXPECT_LE(std::fabs(report.Area.Value - c.Area), report.Area.Bound) << c.Term << ": " << Shown(report.Area);
    EXPECT_LE(report.Area.Bound, 1e-16L) << c.Term;
    EXPECT_EQ(report.ChangesSign, c.ChangesSign) << c.Term;
  }
}

TEST_F(IntegralTest, WithoutTheAreaNoneIsGiven) {
  const TIntegralReport report = Compute("x", -1, 1);
  EXPECT_EQ(report.Integral.Outcome, TIntegralOutcome::Value);
  EXPECT_EQ(report.Area.Outcome, TIntegralOutcome::NotDeterminable);
  EXPECT_FALSE(report.ChangesSign);
}

TEST_F(IntegralTest, ARaisedCancelFlagEndsTheComputation) {
  ASSERT_TRUE(Engine.SetFormulaQuietly("sin(1000000*x)"));
  const TIntegralTerm term(*Engine.Tree());
  std::atomic<bool> cancel{true};
  TIntegralOptions options;
  options.Cancel = &cancel;
  options.WithArea = true;
  const TIntegralReport before = ComputeIntegral(term, 0, 1000, options);
  EXPECT_EQ(before.Integral.Outcome, TIntegralOutcome::Cancelled);
  EXPECT_EQ(before.Area.Outcome, TIntegralOutcome::Cancelled);
  EXPECT_EQ(IntegralLine(before.Integral), "");

  // Raised while a worker computes, which takes far longer than raising it.
  cancel = false;
  TIntegralReport during;
  std::thread worker([&] { during = ComputeIntegral(term, 0, 1000, options); });
  cancel = true;
  worker.join();
  EXPECT_EQ(during.Integral.Outcome, TIntegralOutcome::Cancelled);
}

TEST_F(IntegralTest, ComputationsOnSeveralThreadsShareTheTermAndAgreeBitForBit) {
  ASSERT_TRUE(Engine.SetFormulaQuietly("1/sqrt(x)+abs(x-0.5)*exp(x)"));
  const auto term = std::make_unique<const TIntegralTerm>(*Engine.Tree());
  // The engine's tree goes away: the term holds what it needs.
  ASSERT_TRUE(Engine.SetFormulaQuietly("x"));
  TIntegralOptions options;
  options.WithArea = true;
  const TIntegralReport alone = ComputeIntegral(*term, 0, 1, options);
  ASSERT_EQ(alone.Integral.Outcome, TIntegralOutcome::Value);
  TIntegralReport reports[4];
  std::thread workers[4];
  for (int i = 0; i < 4; ++i) workers[i] = std::thread([&, i] { reports[i] = ComputeIntegral(*term, 0, 1, options); });
  for (std::thread& worker : workers) worker.join();
  for (const TIntegralReport& report : reports) {
    EXPECT_EQ(report.Integral.Value, alone.Integral.Value);
    EXPECT_EQ(report.Integral.Bound, alone.Integral.Bound);
    EXPECT_EQ(report.Area.Value, alone.Area.Value);
  }
}

TEST(IntegralTextTest, ValueBoundLineAndVerdicts) {
  EXPECT_EQ(IntegralValueText(16.0L / 3), "5,3333333333333333335");
  EXPECT_EQ(IntegralValueText(-1), "-1");
  EXPECT_EQ(IntegralValueText(0), "0");
  EXPECT_EQ(IntegralValueText(2.5L), "2,5");
  EXPECT_EQ(IntegralValueText(1.5e-25L), "1,5E-25");
  EXPECT_EQ(IntegralBoundText(1.04e-19L), "1,1E-19");  // up, not to the nearest
  EXPECT_EQ(IntegralBoundText(0.00123L), "0,0013");
  EXPECT_EQ(IntegralBoundText(0), "0");
  EXPECT_EQ(IntegralLine({TIntegralOutcome::Value, 16.0L / 3, 4.4e-19L}), "5,3333333333333333335\t4,4E-19");
  EXPECT_EQ(IntegralLine({TIntegralOutcome::DoesNotExist, 0, 0}), "existiert nicht");
  EXPECT_EQ(IntegralLine({TIntegralOutcome::NotDeterminable, 0, 0}), "nicht bestimmbar");
  EXPECT_EQ(std::string(IntegralDoesNotExistText), "existiert nicht");
  EXPECT_EQ(std::string(IntegralNotDeterminableText), "nicht bestimmbar");
  EXPECT_EQ(IntegralVerdictText(TIntegralOutcome::Value), "");
}

} // namespace
