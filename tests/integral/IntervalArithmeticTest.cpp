// The interval operations on their own: every range holds the exact value and lies outside
// it by the rounding allowance, exact results stay points, and the edges of the 80-bit range
// and undefined operations are noted as the enclosures rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <iterator>
#include <cmath>
#include <string>

#include "integral/IntervalArithmetic.h"
#include "expression/ElementaryFunctions.h"

namespace {

using namespace Interval;

constexpr long double Max = LDBL_MAX;
constexpr long double Tiny = LDBL_TRUE_MIN;

TRange Point(long double v) { return {v, v}; }

// A range around a value the operation cannot hit exactly: holds it, strictly beyond the
// rounded value on the side where the exact one lies (+ - * / and the square root of tight
// notes move only that bound, by one unit), and only a few units wide.
TEST(IntervalArithmeticTest, RangesHoldTheExactValueAndLieOutsideIt) {
  TNotes notes;
  notes.Tight = true;
  const struct {
    const char* Name;
    TRange Range;
    long double Rounded;  // the exact result rounded to 80 bits
    int Side;             // the exact result lies above (+1) or below (-1) Rounded
  } Cases[] = {
      {"1 + 2^-70", Add(Point(1), Point(0x1p-70L), notes), 1, +1},
      {"1 - 2^-70", Sub(Point(1), Point(0x1p-70L), notes), 1, -1},
      {"1 / 3", Div(Point(1), Point(3), notes), 1.0L / 3, -1},
      {"-1 / 3", Div(Point(-1), Point(3), notes), -1.0L / 3, +1},
      {"1 / -3", Div(Point(1), Point(-3), notes), -1.0L / 3, +1},
      {"0.1 * 3", Mul(Point(0.1L), Point(3), notes), 0.1L * 3, -1},
      {"0.1 * -3", Mul(Point(0.1L), Point(-3), notes), -0.1L * 3, +1},
      {"sqrt 2", Sqrt(Point(2), notes), std::sqrt(2.0L), +1},
      {"e", Exp(Point(1), notes), 2.718281828459045235360287471352662498L, -1},
      {"e^40", Exp(Point(40), notes), std::exp(40.0L), +1},
      {"ln 2", Ln(Point(2), notes), 0.693147180559945309417232121458176568L, -1},
      {"sin 1", SinCos(Point(1), false, notes), 0.841470984807896506652502321630298999L, -1},
      {"cos 1", SinCos(Point(1), true, notes), 0.540302305868139717400936607442976603L, -1},
      {"1.1^10", PowInt(Point(1.1L), 10, notes), std::pow(1.1L, 10), -1},
      {"-1.1^3", PowInt(Point(-1.1L), 3, notes), -1.1L * 1.1L * 1.1L, -1},
      {"leg of 2^-40", Leg(Point(0x1p-40L), notes), 1, -1},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_LE(c.Range.Lo, c.Rounded);
    EXPECT_GE(c.Range.Hi, c.Rounded);
    if (c.Side > 0) EXPECT_GT(c.Range.Hi, c.Rounded);
    else EXPECT_LT(c.Range.Lo, c.Rounded);
    // Outward by a few units in the last place, not by a wide margin.
    EXPECT_LT(c.Range.Hi - c.Range.Lo, std::fabs(c.Rounded) * 0x1p-50L + 4 * Tiny);
  }
  EXPECT_FALSE(notes.MayFail || notes.MustFail || notes.Rough);
}

// The directed roundings move a bound to its neighbour: one unit, also at a power of two
// (where the units below and above differ) and on the negative side (where a step of half a
// unit would tie back to the number itself), and by one or two of the smallest subnormal
// where that reaches into the unit.
TEST(IntervalArithmeticTest, NeighboursAreOneUnitAway) {
  const long double Values[] = {1, -1, 2, -0.5L, 0x1.fffffffffffffffep0L, -0x1.fffffffffffffffep0L, 0.3L, -0.3L,
                                1e300L, -1e-300L, 0x1p-16000L, Max};
  for (const long double v : Values) {
    SCOPED_TRACE(std::to_string(static_cast<double>(v)));
    EXPECT_EQ(Below(v), std::nextafter(v, -Infinity));
    if (v != Max) {
      EXPECT_EQ(Above(v), std::nextafter(v, Infinity));
    }
  }
  EXPECT_EQ(Below(0), -Tiny);
  EXPECT_EQ(Above(Tiny), 2 * Tiny);
  for (const long double v : {3 * Tiny, LDBL_MIN, -LDBL_MIN}) {
    EXPECT_LT(Below(v), v);
    EXPECT_GE(Below(v), v - 2 * Tiny);
    EXPECT_GT(Above(v), v);
    EXPECT_LE(Above(v), v + 2 * Tiny);
  }
}

TEST(IntervalArithmeticTest, ExactResultsStayPoints) {
  TNotes notes;
  const struct {
    const char* Name;
    TRange Range;
    long double Value;
  } Cases[] = {
      {"a sum that rounds to 0", Add(Point(1), Point(-1), notes), 0},
      {"a product with a factor 0", Mul(Point(0), {5, 7}, notes), 0},
      {"a quotient of 0", Div(Point(0), {2, 3}, notes), 0},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Range.Lo, c.Value);
    EXPECT_EQ(c.Range.Hi, c.Value);
  }
}

// At the edges of the range: 0 widens by the smallest subnormal, the largest value into
// infinity, and a range that leaves the 80-bit range is a fault at every point of it.
TEST(IntervalArithmeticTest, TheEdgesOfTheRangeWidenOutwards) {
  EXPECT_EQ(Down(0, BasicUlps), -Tiny);
  EXPECT_EQ(Up(0, BasicUlps), Tiny);
  EXPECT_EQ(Up(Tiny, BasicUlps), 2 * Tiny);
  EXPECT_EQ(Up(Max, BasicUlps), Infinity);
  EXPECT_EQ(Down(-Max, BasicUlps), -Infinity);
  EXPECT_EQ(Up(Infinity, BasicUlps), Infinity);

  TNotes overflow;
  const TRange beyond = Add(Point(Max), Point(Max), overflow);
  EXPECT_EQ(beyond.Lo, Infinity);
  // Beyond the 80-bit range the term is still defined: an overflow, no fault.
  EXPECT_TRUE(overflow.MustOverflow);
  EXPECT_FALSE(overflow.MustFail);

  TNotes partly;
  const TRange wide = Mul({1, Max}, Point(2), partly);
  EXPECT_LT(wide.Lo, 2);
  // Next to an infinite bound the finite one is still rounded outwards (0.1 * 3 and 1 / 3
  // round up).
  EXPECT_LT(Mul({0.1L, Max}, {3, Infinity}, partly).Lo, 0.1L * 3);
  EXPECT_LT(Div({1, Infinity}, Point(3), partly).Lo, 1.0L / 3);
  EXPECT_EQ(wide.Hi, Infinity);
  EXPECT_TRUE(partly.MayFail);
  EXPECT_FALSE(partly.MustFail);
}

// A divisor that may be 0 makes the quotient anything and notes the pole; one that is 0 fails.
TEST(IntervalArithmeticTest, DivisorsThatMayBeZeroAreNoted) {
  const struct {
    const char* Name;
    TRange Divisor;
    bool MustFail;
  } Cases[] = {
      {"a pole inside", {-1, 1}, false},
      {"a pole at the edge", {0, 1}, false},
      {"only 0", {0, 0}, true},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    TNotes notes;
    const TRange q = Div(Point(1), c.Divisor, notes);
    EXPECT_EQ(q.Lo, -Infinity);
    EXPECT_EQ(q.Hi, Infinity);
    EXPECT_TRUE(notes.MayFail && notes.Rough && notes.Kinked);
    EXPECT_EQ(notes.MustFail, c.MustFail);
    EXPECT_EQ(notes.Culprit, 0);
  }
}

// Undefined operations: NaN bounds give the whole line and a possible fault.
TEST(IntervalArithmeticTest, NanBoundsBecomeTheWholeLine) {
  TNotes notes;
  const TRange r = Mul({0, 1}, {1, Infinity}, notes);  // 0 * infinity
  EXPECT_EQ(r.Lo, -Infinity);
  EXPECT_EQ(r.Hi, Infinity);
  EXPECT_TRUE(notes.MayFail);
}

// Sine and cosine beyond pi/4 come from an argument reduced by k pi/2 in three parts: the
// range of a point holds the exact value and the evaluator's own, and stays a few units
// wide also where the value is tiny next to the argument (near a multiple of pi/2), which a
// reduction that lost digits of pi would blur by far more.
TEST(IntervalArithmeticTest, SineAndCosineOfReducedArgumentsHoldTheExactAndTheEvaluatorsValue) {
  const struct {
    const char* Name;
    long double X;
    long double Sin, Cos;  // exact, rounded to 80 bits
  } Cases[] = {
      {"0.8, just past pi/4", 0xcccccccccccccccdp-64L, 7.173560908995227616347283e-1L, 6.967067093471654209129724e-1L},
      {"3 pi/4, between two quadrants", 0x96cbe3f9990e91a8p-62L, 7.071067811865475243359077e-1L,
       -7.07106781186547524465781e-1L},
      {"1000", 1000, 8.268795405320025602558874e-1L, 5.623790762907029910782492e-1L},
      {"-500.25", -500.25L, 6.718977223341416923475072e-1L, -7.406439432832706504568533e-1L},
      {"near 3 pi/2", 0x96cbe3f9990e91a8p-61L, -1.0L, 1.836685814385754237541052e-19L},
      {"near 101 pi/2", 0x9ea68283ee5ca93ep-56L, 1.0L, -5.027026591114167870113592e-18L},
      {"near 710 pi/2", 0x8b687e176a2a22a8p-53L, -4.578119557509859308102079e-17L, -1.0L},
      {"near (2^21 + 3) pi/2", 0xc90fed7b9de7f557p-42L, -1.0L, 9.327492943894674691034221e-14L},
      {"2^23 - 1/4, the largest reduced", 0xffffff8000000000p-41L, 6.419083289928942171149637e-1L,
       -7.667813881215103420201467e-1L},
      {"2^23, the library's reduction", 0x1p23L, 4.32248202256797756659279e-1L, -9.017546737587593223213191e-1L},
  };
  for (const auto& c : Cases) {
    for (const bool cosine : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (cosine ? ", cos" : ", sin"));
      TNotes notes;
      const TRange range = SinCos(Point(c.X), cosine, notes);
      const long double exact = cosine ? c.Cos : c.Sin;
      const long double evaluator = cosine ? Elementary::Cos(c.X) : Elementary::Sin(c.X);
      EXPECT_LE(range.Lo, exact);
      EXPECT_GE(range.Hi, exact);
      EXPECT_LE(range.Lo, evaluator);
      EXPECT_GE(range.Hi, evaluator);
      EXPECT_LT(range.Hi - range.Lo, std::fabs(exact) * 0x1p-57L + 0x1p-120L);
      // The exact value alone: inside the library's value widened by half as many units.
      TNotes exactOnly;
      exactOnly.ExactOnly = true;
      const TRange narrow = SinCos(Point(c.X), cosine, exactOnly);
      EXPECT_LE(narrow.Lo, exact);
      EXPECT_GE(narrow.Hi, exact);
      EXPECT_GE(narrow.Lo, range.Lo);
      EXPECT_LE(narrow.Hi, range.Hi);
      if (range.Hi - range.Lo > 0x1p-120L) {
        EXPECT_LT(narrow.Hi - narrow.Lo, 0.75L * (range.Hi - range.Lo));
      }
    }
  }
}

// The exact e^t alone, from t reduced by k ln 2 in three parts: a few units wide however
// large t is, where the range that holds the evaluator's value too grows with |t| units.
TEST(IntervalArithmeticTest, TheExactExponentialHoldsTheTruthWithinAFewUnits) {
  const struct {
    long double T;
    long double Exact;  // rounded to 80 bits
  } Cases[] = {
      {1L, 2.71828182845904523536028747135L},
      {1.5L, 4.48168907033806482260205546012L},
      {40L, 235385266837019985.407899910749L},
      {700L, 1.01423205473500450945532959523e+304L},
      {709.75L, 1.73983687326416055769825271167e+308L},  // beyond the double range
      {10000L, 8.80681822566292158726149600764e+4342L},
      {11000.5L, 2.86054099903170992736151961155e+4777L},
      {11339.75L, 6.1780463526122929133029762374e+4924L},  // the largest reduced
      {-1L, 0.367879441171442321595523770161L},
      {-40.25L, 3.30862162078582457873449575239e-18L},
      {-999L, 1.37978868332136968031691225264e-434L},
      {-1000L, 5.07595889754945676529180947957e-435L},
      {-11000L, 5.76366942916818369627282296096e-4778L},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(static_cast<double>(c.T));
    TRange exact;
    ASSERT_TRUE(ExactExp(c.T, exact));
    EXPECT_LT(exact.Lo, c.Exact);
    EXPECT_GT(exact.Hi, c.Exact);
    EXPECT_LT(exact.Hi - exact.Lo, c.Exact * 0x1p-59L);
    // Exp asked for the exact value alone takes the narrower of this range and the one that
    // holds the evaluator's value as well, which is wider from |t| = 2 on.
    TNotes exactOnly;
    exactOnly.ExactOnly = true;
    const TRange narrow = Exp(Point(c.T), exactOnly);
    TNotes both;
    const TRange wide = Exp(Point(c.T), both);
    EXPECT_EQ(narrow.Lo, std::max(exact.Lo, wide.Lo));
    EXPECT_EQ(narrow.Hi, std::min(exact.Hi, wide.Hi));
    if (std::fabs(c.T) >= 2) {
      EXPECT_LT(exact.Hi - exact.Lo, (wide.Hi - wide.Lo) / 2);
    }
    EXPECT_TRUE(Contains(wide, Elementary::Exp(c.T)));
    EXPECT_FALSE(exactOnly.MayFail || both.MayFail);
  }
  // Where the reduction cannot be done exactly the wide range stays: small t, and 2^k e^r
  // beyond or at the edge of the normal range.
  TRange unused;
  for (const long double t : {0.0L, 0.5L, -0.75L, 11340.0L, -11340.0L, 20000.0L}) EXPECT_FALSE(ExactExp(t, unused)) << static_cast<double>(t);
}

} // namespace

// The extremes picked by the bounds' signs are those of all four rounded products, for every
// pair of signs, with zero bounds, products that round (thirds), underflow and overflow.
TEST(IntervalArithmeticTest, ProductExtremesByTheSignsAreThoseOfAllFourProducts) {
  const long double third = 1.0L / 3, big = 0x1p10000L, small = 0x1p-10000L;
  const TRange Ranges[] = {
      {-3 * third, -third}, {-2, 0},       {-0.0L, 5 * third}, {0, 0},        {-third, 7 * third},
      {-7 * third, third},  {third, 11},   {-big, -small},     {small, big},  {-big, big},
      {-small, small},      {2 * third, 2 * third},
  };
  for (const TRange& x : Ranges)
    for (const TRange& y : Ranges) {
      SCOPED_TRACE(std::to_string(static_cast<double>(x.Lo)) + " " + std::to_string(static_cast<double>(x.Hi)) +
                   " times " + std::to_string(static_cast<double>(y.Lo)) + " " + std::to_string(static_cast<double>(y.Hi)));
      const long double p[] = {x.Lo * y.Lo, x.Lo * y.Hi, x.Hi * y.Lo, x.Hi * y.Hi};
      long double low, high;
      RoundedProductExtremes(x.Lo, x.Hi, y.Lo, y.Hi, low, high);
      EXPECT_EQ(low, *std::min_element(std::begin(p), std::end(p)));
      EXPECT_EQ(high, *std::max_element(std::begin(p), std::end(p)));
    }
}
