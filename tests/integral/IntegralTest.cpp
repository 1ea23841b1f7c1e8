#include "integral/Integral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "integral/IntegralTerm.h"
#include "integral/IntegralText.h"
#include "integral/TypedBound.h"
#include "expression/ExprEngine.h"
#include "platform/NumberText.h"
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

  // The same for bounds typed as text (decimal-point form).
  TIntegralReport ComputeTyped(const char* text, const char* a, const char* b, bool withArea = false) {
    EXPECT_TRUE(Engine.SetFormulaQuietly(text)) << text;
    const TIntegralTerm term(*Engine.Tree());
    return ComputeIntegral(term, TypedBound(a, StrToFloat(a)), TypedBound(b, StrToFloat(b)), {.WithArea = withArea});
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

// A case with its bounds typed as text (decimal-point form).
struct TTypedCase {
  const char* Term;
  const char* A;
  const char* B;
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
      {"sqrt(x)*ln(x)", 0, 1, -4.0L / 9},
      {"ln(x)", 0, 0.5L, -0.846573590279972654708616060729088284038L},
      {"ln(x)*cos(x)", 0, 1, -0.946083070367183014941353313823179657812L},  // -Si(1)
      {"ln(x)+ln(1-x)", 0, 1, -2},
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

// Singular and rough ends, left or right or both: a proven bound as tight as at a smooth end
// (the distance to a right end is held exactly, so 1/sqrt(1-x) at 1 is no looser than
// 1/sqrt(x) at 0), and divergence where the power of the distance is -1 or below.
TEST_F(IntegralTest, RoughEndsOnEitherSideHaveTightProvenBounds) {
  const TCase Cases[] = {
      {"1/sqrt(x)", 0, 1, 2},
      {"1/sqrt(1-x)", 0, 1, 2},
      {"1/sqrt(1-x^2)", -1, 1, Pi},               // both ends at once
      {"x^(-0.9)", 0, 1, 10},                     // a power close to divergence
      {"(1-x)^(-0.9)", 0, 1, 10},
      {"ln(x)", 0, 1, -1},
      {"ln(1-x)", 0, 1, -1},
      {"sqrt(x)", 0, 1, 2.0L / 3},
      {"sqrt(1-x^2)", -1, 1, Pi / 2},
      {"arcsin(x)", 0, 1, Pi / 2 - 1},
      {"1/sqrt(sin(x))", 0, 1, 2.03480531920756973795693320758532662L},
      {"ln(x)/sqrt(x)", 0, 1, -4},
      {"x*ln(x)", 0, 1, -0.25L},
      {"sqrt(x)*ln(x)", 0, 1, -4.0L / 9},
      {"ln(x)", 0, 0.5L, -0.846573590279972654708616060729088284038L},
      {"ln(x)*cos(x)", 0, 1, -0.946083070367183014941353313823179657812L},  // -Si(1)
      {"ln(x)+ln(1-x)", 0, 1, -2},
      {"ctg(x)-1/x", 0, 1, -0.172603746269091678513410975863909070L},  // 1/x cancels at 0
  };
  for (const TCase& c : Cases) {
    const TIntegralResult result = Compute(c.Term, c.A, c.B).Integral;
    ASSERT_EQ(result.Outcome, TIntegralOutcome::Value) << c.Term;
    EXPECT_LE(std::fabs(result.Value - c.Truth), result.Bound) << c.Term << ": " << Shown(result);
    EXPECT_LE(result.Bound, 1e-15L * std::fabs(c.Truth)) << c.Term << ": " << Shown(result);
  }
  for (const char* divergent : {"1/x", "1/(1-x)", "x^(-1.0)", "1/x^2", "1/(1-x^2)"}) {
    EXPECT_EQ(Compute(divergent, 0, 1).Integral.Outcome, TIntegralOutcome::DoesNotExist) << divergent;
  }
}

// Bounds typed as decimals that no double holds: the value and its bound are for the decimal
// interval, while Stored keeps the integral over the doubles the sums run on.
TEST_F(IntegralTest, TheBoundCoversTheDecimalBoundsAsTyped) {
  const struct {
    const char* Term;
    const char* A;
    const char* B;
    long double Truth;  // over the decimal bounds (mpmath, 40 digits)
  } Cases[] = {
      // Fault pinned: 0,00033333333333333338885 +- 1,6E-21 was the integral over the doubles.
      {"x^2", "0", "0.1", 0.0003333333333333333333333333333333333333333L},
      {"exp(x)", "-2.5", "-2.4", 0.008632954665513708205643545612531659023973L},
      {"sin(x)", "0.1", "0.2", 0.01493758743678413497136547105570141744505L},
      {"1/x", "1.1", "2.2", 0.6931471805599453094172321214581765680755L},
      {"x^3", "2.2", "1.1", -5.490375L},  // reversed
      {"x^3", "1.1", "1.1", 0},
  };
  for (const auto& c : Cases) {
    ASSERT_TRUE(Engine.SetFormulaQuietly(c.Term)) << c.Term;
    const TIntegralTerm term(*Engine.Tree());
    const TIntegralReport report =
        ComputeIntegral(term, TypedBound(c.A, StrToFloat(c.A)), TypedBound(c.B, StrToFloat(c.B)), {.WithArea = true});
    ASSERT_EQ(report.Integral.Outcome, TIntegralOutcome::Value) << c.Term;
    EXPECT_LE(std::fabs(report.Integral.Value - c.Truth), report.Integral.Bound) << c.Term << ": " << Shown(report.Integral);
    EXPECT_LE(std::fabs(report.Area.Value - std::fabs(c.Truth)), report.Area.Bound) << c.Term << ": " << Shown(report.Area);
    // Tight: within 1E-17 of the value (the two gaps of the empty interval cancel to 1E-18).
    EXPECT_LE(report.Integral.Bound, c.Truth == 0 ? 1e-18L : 1e-17L * std::fabs(c.Truth)) << c.Term << ": " << Shown(report.Integral);
    // The doubles' integral, for the sums' distances, is the one computed from the doubles.
    const TIntegralReport stored = ComputeIntegral(term, StrToFloat(c.A), StrToFloat(c.B), {.WithArea = true});
    EXPECT_EQ(report.Stored.Value, stored.Integral.Value) << c.Term;
    EXPECT_EQ(report.Stored.Bound, stored.Integral.Bound) << c.Term;
  }
  // The first case as the fault showed it: over the doubles, the value misses the typed task.
  ASSERT_TRUE(Engine.SetFormulaQuietly("x^2"));
  const TIntegralTerm square(*Engine.Tree());
  const TIntegralResult overDoubles = ComputeIntegral(square, 0, 0.1).Integral;
  EXPECT_GT(std::fabs(overDoubles.Value - Cases[0].Truth), overDoubles.Bound);
}

TEST(TypedBoundTest, DecimalsThatEightyBitsHoldHaveNoResidue) {
  const struct {
    const char* Text;
    bool Held;
  } Cases[] = {
      {"0", true}, {"-0", true}, {"2", true}, {"0.5", true}, {"-2.50", true}, {"1.25e2", true},
      {"0.0009765625", true},  // 2^-10
      {"1e19", true},          // 5^19 2^19 within 64 bits
      {"0.1", false}, {"-2.4", false}, {"1e300", false}, {"1e-5", false}, {"3.0000000000000000000000000000000000001", false},
  };
  for (const auto& c : Cases) {
    const TTypedBound bound = TypedBound(c.Text, StrToFloat(c.Text));
    EXPECT_EQ(bound.Residue == 0, c.Held) << c.Text;
    EXPECT_EQ(bound.Stored, StrToFloat(c.Text)) << c.Text;
    EXPECT_EQ(static_cast<double>(bound.Typed), bound.Stored) << c.Text;
  }
  // A text that is not the stored double's is taken as that double.
  const TTypedBound other = TypedBound("0.1", 0.25);
  EXPECT_EQ(other.Typed, 0.25L);
  EXPECT_EQ(other.Residue, 0);
}

// Opposite as typed, not as rounded: many decimals share an 80-bit number.
TEST(TypedBoundTest, OppositeBoundsAreOppositeDecimals) {
  const struct {
    const char* A;
    const char* B;
    bool Opposite;
  } Cases[] = {
      {"-2", "2", true},
      {"0", "-0", true},
      {"-0.1", "0.1", true},
      {"0.10", "-1e-1", true},
      {"-0.00001", "1E-5", true},
      {" 1e300", "-1e+300 ", true},
      {"-123.4500e-2", "1.2345", true},
      {"0.1", "0.1", false},
      {"-0.1", "0.100000000000000000000001", false},  // the same 80-bit number
      {"-2", "2.0000000000000000000000001", false},     // 80 bits hold one of them
      {"-1e-1000000", "1e-1000001", false},             // both 0 in 80 bits
      {"-1e-1000000", "1e-1000000", true},
  };
  for (const auto& c : Cases) {
    const TTypedBound a = TypedBound(c.A, StrToFloat(c.A)), b = TypedBound(c.B, StrToFloat(c.B));
    EXPECT_EQ(OppositeBounds(a, b), c.Opposite) << c.A << ", " << c.B;
    EXPECT_EQ(OppositeBounds(b, a), c.Opposite) << c.B << ", " << c.A;
  }
  EXPECT_TRUE(OppositeBounds(StoredBound(-0.1), StoredBound(0.1)));
}

// Fault pinned: finite integrals above the double range were "existiert nicht" (values
// beyond the double range counted as undefined); 80 bits hold them.
TEST_F(IntegralTest, IntegralsAboveTheDoubleRangeGetTheirValue) {
  const TCase Cases[] = {
      {"1e300*x", 0, 1e10, 5e319L},
      {"1e4000*x", 0, 1, 5e3999L},
      {"exp(x)", 700, 710, 2.23389334295623753080269892516e308L},
      {"exp(x)", 10000, 10001, 1.5132595723698529361955050014e4343L},
      {"x", 0, 0x1p1000, 0x1p1999L},
      // Fault pinned: near the top of the 80-bit range the exact splitting of the rule's
      // products overflowed, and the cells' value became NaN.
      {"1e4930*x", 0, 1, 5e4929L},
  };
  for (const TCase& c : Cases) {
    const TIntegralResult result = Compute(c.Term, c.A, c.B, true).Integral;
    ASSERT_EQ(result.Outcome, TIntegralOutcome::Value) << c.Term;
    // The truths' own rounding to 80 bits is the 1e-19.
    EXPECT_LE(std::fabs(result.Value - c.Truth), result.Bound + 1e-19L * c.Truth) << c.Term << ": " << Shown(result);
    // e^t of a large t carries the rounding of t log2(e) in its enclosure: 1e-15 of the value.
    EXPECT_LE(result.Bound, 1e-14L * c.Truth) << c.Term << ": " << Shown(result);
  }
  EXPECT_EQ(IntegralLine(Compute("1e4000*x", 0, 1).Integral).rfind("5E3999\t", 0), 0u);
}

// Fault pinned: continuous classroom terms that touch 0 without changing sign were "nicht
// bestimmbar": the plain enclosure near the double zero lost the sign to the dependency of
// its operands over a region the splitting could not take. The mean-value form keeps it; and
// where the area cannot be settled, the integral does without the zeros.
TEST_F(IntegralTest, TermsThatTouchZeroOrCancelGetTheirValue) {
  const TCase Cases[] = {
      {"x^2-2*x+1", 0.5, 1.5, 1.0L / 12},
      {"ln(1+x^2)", 0, 1, 0.263943507354841928648553797426456548L},
      {"ln(1+x^2)", -1, 1, 0.527887014709683857297107594852913097L},
      {"ln(2+cos(x))", 0, 6, 3.60966911479838757591014076417226394L},
      {"ctg(x)-1/x", -1, 1, 0},  // odd, undefined at 0 alone, cancelling near it
      // Fault pinned: every value the evaluator computed is 0, so no share of the integral of
      // |f| was left for the bound of the enclosures, and the answer was "nicht bestimmbar".
      {"x-x", 0, 1, 0},
      {"sin(x)-sin(x)", 0, 100, 0},
      {"x^4-4*x^3+6*x^2-4*x+1", 0, 2, 0.4L},  // (x-1)^4 expanded: touches 0 at 1, cancelling
      {"x^3-x", -1, 1, 0},                     // odd, with a zero inside
      {"sqrt(1+x^2)-1", -1, 1, 0.295587149392638074034298049189490388L},
  };
  for (const TCase& c : Cases) {
    const TIntegralReport report = Compute(c.Term, c.A, c.B, true);
    ASSERT_EQ(report.Integral.Outcome, TIntegralOutcome::Value) << c.Term;
    EXPECT_LE(std::fabs(report.Integral.Value - c.Truth), report.Integral.Bound) << c.Term << ": " << Shown(report.Integral);
    EXPECT_LE(report.Integral.Bound, 1e-13L) << c.Term << ": " << Shown(report.Integral);
    // One sign: the area is the integral's magnitude, where it could be had.
    if (c.Truth != 0 && report.Area.Outcome == TIntegralOutcome::Value) {
      EXPECT_LE(std::fabs(report.Area.Value - std::fabs(c.Truth)), report.Area.Bound) << c.Term << ": " << Shown(report.Area);
    }
  }
}

// Fault pinned: each of these has an integral, and its area was "nicht bestimmbar". th(x):
// its tails took all the cells of the computation; ctg(x)-1/x: near its zero at
// 0, where it is undefined, interval arithmetic loses the sign to cancellation and the zero
// search used up the evaluations; ln(1-x^2), ln(x)+ln(1-x): the end's model let 1 - x
// straddle 0 by its rounding; (x-1)^4 expanded: the rounding blurs its touching zero over
// millions of the smallest parts. Areas from mpmath; the same bits on one thread and on four.
TEST_F(IntegralTest, EveryTermWithAnIntegralHasItsArea) {
  const struct {
    const char* Term;
    double A, B;
    long double Area;
    long double Tight;  // the bound at most this part of the area
    bool ChangesSign;
  } Cases[] = {
      {"th(x)", -300, 300, 598.613705638880109381165535757083647L, 1e-17L, true},
      {"th(x)", 300, -300, 598.613705638880109381165535757083647L, 1e-17L, true},
      {"th(x)", -300, 200, 498.613705638880109381165535757083647L, 1e-17L, true},
      {"ctg(x)-1/x", -1, 1, 0.345207492538183357026821951727818140L, 1e-16L, true},
      {"ctg(x)-1/x", 0, 1, 0.172603746269091678513410975863909070L, 1e-16L, false},
      {"ln(1-x^2)", -1, 1, 1.22741127776021876233107151416729373L, 1e-17L, false},
      {"ln(x)+ln(1-x)", 0, 1, 2, 1e-17L, false},
      {"x^4-4*x^3+6*x^2-4*x+1", 0, 2, 0.4L, 1e-16L, false},  // as tight as its integral
  };
  for (const auto& c : Cases) {
    ASSERT_TRUE(Engine.SetFormulaQuietly(c.Term)) << c.Term;
    const TIntegralTerm term(*Engine.Tree());
    const TIntegralReport report = ComputeIntegral(term, c.A, c.B, {.WithArea = true, .Threads = 1});
    ASSERT_EQ(report.Area.Outcome, TIntegralOutcome::Value) << c.Term << " on " << c.A << ", " << c.B;
    EXPECT_LE(std::fabs(report.Area.Value - c.Area), report.Area.Bound) << c.Term << ": " << Shown(report.Area);
    EXPECT_LE(report.Area.Bound, c.Tight * c.Area) << c.Term << ": " << Shown(report.Area);
    // The integral computed with it is as tight (th(x) on [-300; 200] had 5E-12).
    ASSERT_EQ(report.Integral.Outcome, TIntegralOutcome::Value) << c.Term;
    EXPECT_LE(report.Integral.Bound, c.Tight * c.Area) << c.Term << ": " << Shown(report.Integral);
    EXPECT_EQ(report.ChangesSign, c.ChangesSign) << c.Term;
    const TIntegralReport spread = ComputeIntegral(term, c.A, c.B, {.WithArea = true, .Threads = 4});
    EXPECT_EQ(spread.Area.Value, report.Area.Value) << c.Term;
    EXPECT_EQ(spread.Area.Bound, report.Area.Bound) << c.Term;
  }
}

// Fault pinned: the first five stood above 1E-17 of the value, the enclosure of f over a
// node taken as a range two units wide and the cells' error terms allowed up to 2^-58 of
// their share. The others are terms of other kinds where 80 bits allow a bound within 1E-17
// (zeros, singular ends and e^t of a large t cannot have one). Truths from mpmath.
TEST_F(IntegralTest, BoundsWithinATenQuintillionthOfTheValue) {
  const struct {
    const char* Term;
    const char* A;
    const char* B;
    long double Truth;
  } Cases[] = {
      {"x^2-2*x+1", "0.5", "1.5", 1.0L / 12},  // touches 0 at 1
      {"x/(1+x^2)", "-2", "3", 0.346573590279972654708616060729088284L},
      {"sin(x)", "1000", "1001", 0.954319505887806872652338027040675562L},  // far from 0
      {"x*sin(x)", "0", "10", 7.84669417987515470918389181638927106L},
      {"sin(10*x)", "0", "1", 0.183907152907645245225886394782406483L},
      {"ln(1+x^2)", "-1", "1", 0.527887014709683857297107626195856020L},
      {"ctg(x)", "1", "3", -1.78554088334099424728814247747883495L},
      {"arcctg(x)", "-20", "30", 63.2370869488553098200088379303113957L},
      {"1/(1+x^2+x^4)", "-3", "3", 1.79074382466550893782385625543795979L},
      {"exp(x)", "0.1", "1.1", 1.89899510587078548724670012709842573L},  // typed decimals
      {"cos(x)", "-2.5", "0.1", 0.698305560750784646358668900596784299L},
      {"x^3", "1.1", "0.1", -0.366L},  // reversed
      {"1e-200*exp(x)", "0", "1", 1.71828182845904523536028747135266250e-200L},
      {"1e200*x^2", "0", "1e50", 3.33333333333333333333333333333333333e349L},
      // e^t for large t, far beyond the few units its exact value needs from the evaluator's
      {"exp(x)", "700", "710", 2.23389334295623753080269892515728688e+308L},
      {"exp(x)", "10000", "10001", 1.51325957236985293619550500140278605e+4343L},
      {"exp(x)", "-1000", "-999", 8.72192793566424003787731304682458105e-435L},
      {"exp(x)", "11000", "11000.5", 1.12553517975397141772309453419627267e+4777L},
      {"1e-200*exp(x)", "700", "710", 2.23389334295623753080269892515728688e+108L},
      // sine, cosine and tangent at the nodes with the library's two units only
      {"ctg(x)-1/x", "0.1", "1", -0.170936523693871006001103756689131634L},
      // Fault pinned: wide tails around a narrow peak, where a sample for the piece's size met
      // the peak (f(0) = 1 times a sixteenth of the width) and the cells' share of the bound
      // grew with it: 2,4E-15 for 1/(1+x^2), 7,2E-15 for 1/(1+x^4). Then tails without a
      // sample on the peak.
      {"1/(1+x^2)", "-1e6", "1e6", 3.14159065358979323912931004994576955L},
      {"1/(1+x^4)", "-1e8", "1e8", 2.22144146907918312350793982836368018L},
      {"exp(-x^2)", "-100", "100", 1.77245385090551602729816748334114518L},
      {"1/x^2", "1", "1e9", 0.999999999L},
      // Fault pinned: undefined at 0 alone and cancelling next to it, where the end's model
      // took sin, cos and e^u as their plain ranges away from 0: 4,7E-14 for the first.
      {"(1-cos(x))/x^2", "-1", "1", 0.972770752470645464684576392586367608L},
      {"(1-cos(x))/x^2", "0", "1", 0.486385376235322732342288196293183804L},
      {"(exp(x)-1)/x", "0", "1", 1.31790215145440389486000884424923184L},
      {"(x-sin(x))/x^3", "0", "1", 0.163928180521609619497396653197379078L},
      {"sin(x)/x", "0", "1", 0.946083070367183014941353313823179658L},
      // Fault pinned: cancelling next to 0 without a rough end there, where each node's
      // enclosure lost digits (3,5E-16 for the first); the cells near 0 are taken in the
      // distance to it.
      {"(1-cos(x))/x^2", "0.001", "1", 0.485885376249211620953401035920351242L},
      {"(x-sin(x))/x^3", "0.01", "1", 0.162261516632716762358475735696659476L},
      {"1-cos(x)", "0", "0.001", 1.66666658333333531746028990299848692e-10L},
      {"exp(x)-1-x", "-0.001", "0.002", 1.50062527508752560156391397243890646e-9L},
      // the nodes' + - * and powers rounded by their exact errors, one unit on one side
      {"x^10-x^9", "0", "1", -1.0L / 110},
      {"x^5-3*x^3+x", "0", "2", 2.0L / 3},
      // an exponent near -1 makes the end's integral 1/(p + 1) sensitive to its last unit
      {"x^(-0.99)", "0", "1", 100},
      // sh of a small argument from its series, not from e^x - e^-x, which cancels
      {"sh(x)", "-1e-5", "2e-5", 1.50000000006250000000000875e-10L},
      {"sh(x)", "0", "0.0009", 4.050000273375007381125106763e-7L},
      {"th(x)", "-1e-5", "2e-5", 1.499999999875000000013999999998e-10L},
      {"th(x)", "0", "0.001", 4.999999166666888888821428593298e-7L},
  };
  for (const auto& c : Cases) {
    ASSERT_TRUE(Engine.SetFormulaQuietly(c.Term)) << c.Term;
    const TIntegralTerm term(*Engine.Tree());
    const TIntegralResult result =
        ComputeIntegral(term, TypedBound(c.A, StrToFloat(c.A)), TypedBound(c.B, StrToFloat(c.B)), {.WithArea = true})
            .Integral;
    ASSERT_EQ(result.Outcome, TIntegralOutcome::Value) << c.Term;
    // The truths' own rounding to 80 bits is the 2^-64.
    EXPECT_LE(std::fabs(result.Value - c.Truth), result.Bound + std::fabs(c.Truth) * 0x1p-64L) << c.Term << ": " << Shown(result);
    EXPECT_LE(result.Bound, 1e-17L * std::fabs(c.Truth)) << c.Term << ": " << Shown(result);
  }
}

// Fault pinned: x - x over [-1e300; 1e300] as typed had the bound 5,6E567, the gaps' enclosure
// of f over a width of 1e284 being as wide as that width. (t - s) f(s) with f' for the rest
// leaves the exact 0.
TEST_F(IntegralTest, AGapToATypedBoundTakesFAtTheStoredOne) {
  ASSERT_TRUE(Engine.SetFormulaQuietly("x-x"));
  const TIntegralTerm term(*Engine.Tree());
  const TIntegralReport report =
      ComputeIntegral(term, TypedBound("-1e300", -1e300), TypedBound("1e300", 1e300), {.WithArea = true});
  ASSERT_EQ(report.Integral.Outcome, TIntegralOutcome::Value);
  EXPECT_EQ(report.Integral.Value, 0);
  EXPECT_EQ(report.Integral.Bound, 0);
  EXPECT_EQ(IntegralLine(report.Integral), "0\t0");
}

// Faults pinned: near a zero that the term touches (or crosses, with a slope of 0), the
// rounding blurs the sign over millions of the smallest parts, and looking at each of them
// used up the evaluations of the computation with the area: "nicht bestimmbar" for the area.
// At 0 for ln(1 + x^4), where a part next to a cluster too wide for a break point now joins it
// whole; at the blur's edge of the expanded powers of x - 1 (a second of work for (x-1)^4,
// where the points' signs flicker), where a part whose values are as sharp as the rounding
// allows breaks no piece. The area is then the integral's magnitude.
TEST_F(IntegralTest, AZeroTheRoundingBlursLeavesTheAreaItsValue) {
  const struct {
    const char* Term;
    double A, B;
    long double Truth, Area, AreaBound;
    bool ChangesSign;
  } Cases[] = {
      {"ln(1+x^4)/(1+x^2)", -2, 2, 1.23617935627155234832055800097346143L, 1.23617935627155234832055800097346143L,
       1e-17L * 1.23617935627155234832055800097346143L, false},
      {"x^4-4*x^3+6*x^2-4*x+1", 0, 2, 0.4L, 0.4L, 1e-16L, false},
      {"x^3-3*x^2+3*x-1", 0, 2, 0, 0.5L, 1e-16L, true},
      {"x^4-4*x^2+4", -2, 2, 112.0L / 15, 112.0L / 15, 1e-15L, false},  // (x^2 - 2)^2, two zeros
      {"x^6-6*x^5+15*x^4-20*x^3+15*x^2-6*x+1", 0, 2, 2.0L / 7, 2.0L / 7, 1e-14L, false},  // blurred over some 2^-5
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const TIntegralReport report = Compute(c.Term, c.A, c.B, true);
    ASSERT_EQ(report.Integral.Outcome, TIntegralOutcome::Value);
    ASSERT_EQ(report.Area.Outcome, TIntegralOutcome::Value);
    EXPECT_LE(std::fabs(report.Integral.Value - c.Truth), report.Integral.Bound) << Shown(report.Integral);
    EXPECT_LE(std::fabs(report.Area.Value - c.Area), report.Area.Bound) << Shown(report.Area);
    EXPECT_LE(report.Area.Bound, c.AreaBound) << Shown(report.Area);
    EXPECT_EQ(report.ChangesSign, c.ChangesSign);
  }
}

// Fault pinned: the integral of an odd term over opposite bounds printed 0 with the bound of
// its rounding (x^3-2*x on [-2; 2] "0  8,4E-18", th(x) on [-300; 300] "0  1,7E-10"), which
// is no tight bound for the exact 0. Where the computation has a value, the integral exists
// and is exactly 0, for the typed bounds and their doubles alike; the area stays as computed.
TEST_F(IntegralTest, AnOddTermOverOppositeBoundsIsExactlyZero) {
  const struct {
    const char* Term;
    const char* A;
    const char* B;
    long double Area;  // of |f| over the typed bounds, 0 where not checked
  } Cases[] = {
      {"x", "-0.1", "0.1", 0.01L},  // decimals that no 80-bit number holds
      {"x", "0.10", "-0.1000e0", 0.01L},
      {"x^3-2*x", "-2", "2", 4},
      {"ctg(x)-1/x", "-1", "1", 0},  // undefined at 0; nor this one's
      {"th(x)", "-300", "300", 0},   // its area is not settled here
      {"sin(x)", "3", "-3", 3.97998499320089091454314558946252260L},      // reversed
      {"x", "-1e300", "1e300", 1e600L},
      {"sin(x)*cos(2*x)+x/3", "-2", "2", 0},
  };
  for (const auto& c : Cases) {
    const TIntegralReport report = ComputeTyped(c.Term, c.A, c.B, true);
    for (const TIntegralResult& result : {report.Integral, report.Stored}) {
      ASSERT_EQ(result.Outcome, TIntegralOutcome::Value) << c.Term << " on [" << c.A << "; " << c.B << "]";
      EXPECT_EQ(IntegralLine(result), "0\t0") << c.Term << " on [" << c.A << "; " << c.B << "]";
      EXPECT_EQ(result.Value, 0) << c.Term;
      EXPECT_EQ(result.Bound, 0) << c.Term;
    }
    if (c.Area == 0) continue;
    ASSERT_EQ(report.Area.Outcome, TIntegralOutcome::Value) << c.Term;
    EXPECT_GT(report.Area.Bound, 0) << c.Term;
    EXPECT_LE(std::fabs(report.Area.Value - c.Area), report.Area.Bound + c.Area * 0x1p-63L) << c.Term << ": " << Shown(report.Area);
    EXPECT_TRUE(report.ChangesSign) << c.Term;
  }
}

// Terms that are not odd by their structure, or bounds that are not opposite as typed, keep
// the computed value with its bound, also where that value is 0.
TEST_F(IntegralTest, AnExactZeroNeedsAnOddTermAndOppositeBounds) {
  const TTypedCase Cases[] = {
      {"x^2", "-1", "1", 2.0L / 3},
      {"x+1", "-1", "1", 2},
      {"exp(x)-exp(-x)", "-1", "1", 0},  // odd in value, not by the rules
      {"sgn(x-0.5)", "0", "1", 0},       // odd about 0,5
      {"(x+1)^3", "-2", "0", 0},         // odd about -1
      {"x", "-1", "2", 1.5L},
      {"sin(x)", "0", "6.283185307179586", 2.99951956495191132156656309869048738e-32L},
      // Both decimals round to the same 80-bit number, but they are not opposite: 1e-24 apart.
      {"x", "-0.1", "0.100000000000000000000001", 1.0000000000000000000000005e-25L},
  };
  for (const auto& c : Cases) {
    const TIntegralResult result = ComputeTyped(c.Term, c.A, c.B).Integral;
    ASSERT_EQ(result.Outcome, TIntegralOutcome::Value) << c.Term;
    EXPECT_GT(result.Bound, 0) << c.Term << " on [" << c.A << "; " << c.B << "]: " << Shown(result);
    EXPECT_LE(std::fabs(result.Value - c.Truth), result.Bound) << c.Term << ": " << Shown(result);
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
      {"1/x^2", 0, 1, TIntegralOutcome::DoesNotExist},         // diverges at 0
      {"1/x", -1, 1, TIntegralOutcome::DoesNotExist},          // diverges on both sides of 0
      {"1/(x-0.3)^2", 0, 1, TIntegralOutcome::DoesNotExist},   // a pole without a sign change
      {"tg(x)", 0, 2, TIntegralOutcome::DoesNotExist},         // the pole at pi/2
      {"sin(1/x)", 0, 1, TIntegralOutcome::NotDeterminable},   // oscillates without end near 0
      // Odd terms over opposite bounds: the symmetry's 0 is no principal value, and without a
      // value nothing proves that the integral exists.
      {"1/x^3", -1, 1, TIntegralOutcome::DoesNotExist},
      {"tg(x)", -2, 2, TIntegralOutcome::DoesNotExist},        // the poles at +-pi/2
      {"sin(1/x)", -1, 1, TIntegralOutcome::NotDeterminable},
      {"sin(1000000*x)", 0, 1000, TIntegralOutcome::NotDeterminable},
      // Fault pinned: these were "existiert nicht", though each integral exists; 80 bits
      // cannot hold the term (the literal, e^x from x = 11357 on), so no bound can be had.
      {"1e5000", 0, 1, TIntegralOutcome::NotDeterminable},
      {"exp(x)", 0, 12000, TIntegralOutcome::NotDeterminable},
      {"exp(x)", 11357, 11358, TIntegralOutcome::NotDeterminable},
      {"1e4700*x", 0, 1e300, TIntegralOutcome::NotDeterminable},  // the term passes 80 bits from 1e232 on
      // Fault pinned: an exponent of 2^63 or more overflowed the enclosure's stack (a heap
      // write); such a power is an invalid operation at every x.
      {"x^1e300", 0, 2, TIntegralOutcome::DoesNotExist},
      {"x^1e19", 0, 2, TIntegralOutcome::DoesNotExist},
      {"x^(-1e30)", 0, 2, TIntegralOutcome::DoesNotExist},
      {"sin(x)+x^1e300", 0, 2, TIntegralOutcome::DoesNotExist},
      {"(x^1e300)^2*cos(x)", 0, 2, TIntegralOutcome::DoesNotExist},
  };
  for (const auto& c : Cases) {
    const TIntegralReport report = Compute(c.Term, c.A, c.B, true);
    EXPECT_EQ(report.Integral.Outcome, c.Outcome) << c.Term << ": " << Shown(report.Integral);
    EXPECT_EQ(report.Area.Outcome, c.Outcome) << c.Term << ": " << Shown(report.Area);
    EXPECT_EQ(report.Stored.Outcome, c.Outcome) << c.Term << ": " << Shown(report.Stored);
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
      // 318 pieces between zeros, each a hump whose enclosure dips below 0 at both ends: the
      // middle half keeps one sign, the quarters are monotone, and one cell takes each piece.
      {"sin(1/x)", 0.001, 1, 0.504066497877487051711602004194L, 0.773793105360870115090803380595L, true},
      // Odd and even terms over opposite bounds, computed on their half: signs and orientation.
      {"x^2-1", 1, -1, 4.0L / 3, 4.0L / 3, false},
      {"x^3-x", 1, -1, 0, 0.5L, true},
      {"x-x", -1, 1, 0, 0, false},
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

// The cells of a piece are spread over the cores, and many pieces are looked at ahead on
// them: the answer is the one of a single thread, bit for bit, for terms of many cells, for
// rough ends and for many pieces, also where the pieces reach the limit of cells on the way
// (the later ones then take their turn on the calling thread).
TEST_F(IntegralTest, CellsOnSeveralThreadsGiveTheSingleThreadsAnswer) {
  const TCase Cases[] = {
      {"sin(1/x)", 0.001, 1, 0.504066497877487051711604L},  // the area's 318 zeros
      {"1/sqrt(1-x^2)", -1, 1, Pi},
      {"abs(sin(x))", 0, 100, 63.8623188722876839341019385139508425L},
      {"abs(sin(20*x))", 0, 12, 7.63371093472324259578058309880213232L},  // 2000 cells
      {"x/(1+x^2)", -2, 3, 0.346573590279972654708616060729088284L},     // cells of 10 and 15 nodes
      {"1/(1+x^2)", -1e6, 1e6, 3.14159065358979323912931004994576955L},   // the piece done again
      {"(1-cos(x))/x^2", 0.001, 1, 0.485885376249211620953401035920351242L},  // cells from 0
  };
  for (const TCase& c : Cases) {
    ASSERT_TRUE(Engine.SetFormulaQuietly(c.Term)) << c.Term;
    const TIntegralTerm term(*Engine.Tree());
    const TIntegralReport single = ComputeIntegral(term, c.A, c.B, {.WithArea = true, .Threads = 1});
    ASSERT_EQ(single.Integral.Outcome, TIntegralOutcome::Value) << c.Term;
    EXPECT_LE(std::fabs(single.Integral.Value - c.Truth), single.Integral.Bound) << c.Term << ": " << Shown(single.Integral);
    for (const int threads : {2, 5}) {
      const TIntegralReport spread = ComputeIntegral(term, c.A, c.B, {.WithArea = true, .Threads = threads});
      EXPECT_EQ(spread.Integral.Outcome, single.Integral.Outcome) << c.Term;
      EXPECT_EQ(spread.Integral.Value, single.Integral.Value) << c.Term << " on " << threads;
      EXPECT_EQ(spread.Integral.Bound, single.Integral.Bound) << c.Term << " on " << threads;
      EXPECT_EQ(spread.Area.Value, single.Area.Value) << c.Term << " on " << threads;
      EXPECT_EQ(spread.Area.Bound, single.Area.Bound) << c.Term << " on " << threads;
    }
  }
}

TEST(IntegralTextTest, OnlyTheDigitsTheBoundJustifies) {
  const struct {
    long double Value, Bound;
    const char* ValueText;
    const char* BoundText;
  } Cases[] = {
      // Fault pinned: 16/3 printed 20 digits, the last three below its bound 2,1E-17. The
      // printed bound adds the distance to the printed decimal, rounded up.
      {16.0L / 3, 2.1e-17L, "5,33333333333333333", "2,5E-17"},
      {16.0L / 3, 4.4e-19L, "5,3333333333333333335", "5E-19"},  // 20 digits at most
      // Fault pinned: a value within its bound of 0 printed as 2,710505431213761085E-20.
      {2.710505431213761085e-20L, 4e-17L, "0", "4,1E-17"},
      {-1.5e-25L, 1e-27L, "-1,5E-25", "1,1E-27"},
      {2.5L, 0, "2,5", "0"},  // exact: a = b, or a value without error
      {-1, 0, "-1", "0"},
      {0, 0, "0", "0"},
      {96, 95, "1E2", "1E2"},  // a bound near the value leaves one digit
      {0.000333333333333333333L, 1.6e-21L, "0,000333333333333333333", "1,7E-21"},
      // Fault pinned: 1/x on [1; 2] printed 0,6931471805599453094 with 1,1E-18, the rounding
      // having lifted the bound above ten units of the last digit; one digit fewer.
      {0.693147180559945309417232121458176568L, 0.99e-18L, "0,693147180559945309", "1,5E-18"},
  };
  for (const auto& c : Cases) {
    const TIntegralTexts texts = IntegralTexts(c.Value, c.Bound);
    EXPECT_EQ(texts.Value, c.ValueText) << static_cast<double>(c.Value);
    EXPECT_EQ(texts.Bound, c.BoundText) << static_cast<double>(c.Value);
  }
}

// What the user reads still holds: the printed value lies within the printed bound of the
// value computed, more than that bound's own share; and the last digit's unit is at least a
// tenth of the bound.
TEST(IntegralTextTest, ThePrintedBoundCoversThePrintedValue) {
  for (const long double value : {16.0L / 3, -0.78539816339744830963L, 1234567.891L, 1.5e-10L, 9.99999999999999L}) {
    for (const long double bound : {1e-19L, 3e-17L, 4.9e-9L, 0.5e-3L, 0.07L, 0.99e-18L, 9.7e-6L}) {
      const TIntegralTexts texts = IntegralTexts(value, bound);
      std::string point = texts.Value, boundPoint = texts.Bound;
      std::replace(point.begin(), point.end(), ',', '.');
      std::replace(boundPoint.begin(), boundPoint.end(), ',', '.');
      long double printed = 0, printedBound = 0;
      ASSERT_TRUE(TryStrToExtended(point, printed)) << texts.Value;
      ASSERT_TRUE(TryStrToExtended(boundPoint, printedBound)) << texts.Bound;
      EXPECT_LE(std::fabs(printed - value) + bound, printedBound) << texts.Value << " " << texts.Bound;
      // The unit of the last digit: the distance to the same text with the last digit one up.
      const std::size_t mantissaEnd = point.find('E');
      std::string mantissa = point.substr(0, mantissaEnd);
      const std::string exponent = mantissaEnd == std::string::npos ? "" : point.substr(mantissaEnd);
      std::string unit = mantissa;
      for (char& c : unit)
        if (c >= '0' && c <= '9') c = '0';
      unit.back() = '1';
      if (unit.front() == '-') unit.erase(0, 1);
      long double unitValue = 0;
      ASSERT_TRUE(TryStrToExtended(unit + exponent, unitValue)) << unit;
      if (texts.Value != "0" && point.size() - (point.front() == '-') < 22) {
        EXPECT_GE(unitValue, bound / 10) << texts.Value << " " << bound;
        // Also of the bound as printed, the value's rounding included (a power of ten read
        // back may be a unit off).
        EXPECT_GE(unitValue * 10 * (1 + 1e-15L), printedBound) << texts.Value << " " << texts.Bound;
      }
    }
  }
}

TEST(IntegralTextTest, LineAndVerdicts) {
  EXPECT_EQ(IntegralLine({TIntegralOutcome::Value, 16.0L / 3, 2.1e-17L}), "5,33333333333333333\t2,5E-17");
  EXPECT_EQ(IntegralLine({TIntegralOutcome::DoesNotExist, 0, 0}), "existiert nicht");
  EXPECT_EQ(IntegralLine({TIntegralOutcome::NotDeterminable, 0, 0}), "nicht bestimmbar");
  EXPECT_EQ(std::string(IntegralDoesNotExistText), "existiert nicht");
  EXPECT_EQ(std::string(IntegralNotDeterminableText), "nicht bestimmbar");
  EXPECT_EQ(IntegralVerdictText(TIntegralOutcome::Value), "");
}

} // namespace
