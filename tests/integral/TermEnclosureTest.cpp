/*
 * Checks enclosures of whole terms from text to result: a formula is parsed to a tree, the tree
 * becomes an integral term, and the term is asked about a range or a single point. The answers are
 * held against values the expression program computes from the same tree, against precomputed
 * constants and against tables of expected flags. Later tests take such terms on to Taylor series
 * and to the search for break points. One engine serves the formulas of a test in turn, so each
 * case parses, builds and queries before the next one starts.
 */
#include "integral/TermEnclosure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <span>
#include <vector>

#include "integral/IntegralPieces.h"
#include "integral/IntegralTerm.h"
#include "integral/TaylorEnclosure.h"
#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "support/FakeDialogs.h"

namespace {

// Dialogs stands before Engine because members are initialised in the order of their declaration
// and the engine is constructed from it.
class TermEnclosureTest : public ::testing::Test {
protected:
  void SetUp() override { Engine.Variables() = {"x"}; }

  // Parses a formula in x and hands out the tree the engine holds for it; the next call gives the
  // engine another formula. The check is an EXPECT because the fatal ASSERT macros work only in
  // functions that return void.
  const TExprNode& Tree(const char* text) {
    EXPECT_TRUE(Engine.SetFormulaQuietly(text)) << text;
    return *Engine.Tree();
  }

  TFakeDialogs Dialogs;
  TExprEngine Engine{Dialogs};
  // Working space lent to the Enclose calls, kept here so that cases and points share it; no test
  // reads it.
  std::vector<TRange> Stack;
};

// Both bounds belong to the range, so a point range holds its own value. A NaN in the value or in
// a bound makes a comparison false and so fails the check.
bool Holds(TRange range, long double v) { return range.Lo <= v && v <= range.Hi; }

TEST_F(TermEnclosureTest, HoldsEveryValueTheEvaluatorComputes) {
  const struct {
    const char* Term;
    long double Lo, Hi;
  } Cases[] = {
      {"4-x^2", 0, 2},           {"exp(x)", -3, 3},          {"sin(3*x)*cos(x)", -1, 1},
      {"1/(1+x^2)", -1, 1},      {"sqrt(x+1)", -1, 1},       {"ln(x+2)", -1, 1},
      {"arcsin(x/2)", -1, 1},    {"arccos(x/2)", -1, 1},     {"arctg(x)", -5, 5},
      {"arcctg(x)", -5, 5},      {"sh(x)", -2, 2},           {"ch(x)", -2, 2},
      {"th(x)", -2, 2},          {"cth(x+3)", -1, 1},        {"tg(x/2)", -1, 1},
      {"ctg(x+2)", -1, 1},       {"abs(x)", -1, 1},          {"sgn(x)", -1, 1},
      {"h(x)", -1, 1},           {"x^7", -1.5, 1.5},         {"x^0.5+3", 0.5, 2},
      {"(x+2)^(-1.5)", -1, 1},   {"exp(-x^2)*sin(50*x)", -1, 1}, {"0.1*x-x/10", -1, 1},
  };
  // The fixed seed repeats the same points on every run with one standard library; how the
  // distribution maps the generator's numbers may differ between libraries.
  std::mt19937_64 random(12345);
  for (const auto& c : Cases) {
    const TExprNode& tree = Tree(c.Term);
    const TIntegralTerm term(tree);
    const TTermEnclosure& enclosure = term.Enclosure();
    // The program computes the value from the same tree by its own route, so the enclosure is
    // measured against what evaluation really yields, rounding included.
    const TExprProgram program(tree);
    std::vector<long double> scratch(program.ScratchSize());
    const TEnclosure whole = enclosure.Enclose(c.Lo, c.Hi, Stack);
    std::uniform_real_distribution<double> pick(0, 1);
    for (int i = 0; i < 64; ++i) {
      // Maps a number from [0; 1) onto the range: 0.25 on [-3; 3] gives -3 + 6 * 0.25 = -1.5.
      const long double x = c.Lo + (c.Hi - c.Lo) * static_cast<long double>(pick(random));
      long double value;
      TEvalFault fault;
      // A point where the evaluation fails has no value to be held, so it is passed over.
      if (!program.Evaluate(std::span<const long double>(&x, 1), value, fault, scratch.data())) continue;
      EXPECT_TRUE(Holds(whole.Values, value)) << c.Term << " at " << static_cast<double>(x);
      // Asked again for x alone, where the width of the range cannot hide a bound that is too
      // tight. The width limit below adds 1 to |value| because a value near 0 can come from larger
      // operands: 4-x^2 close to x = 2 still carries the rounding of numbers around 4.
      const TEnclosure point = enclosure.Enclose(x, x, Stack);
      EXPECT_TRUE(Holds(point.Values, value)) << c.Term << " at " << static_cast<double>(x);
      // A point's enclosure is a rounding error wide.
      EXPECT_LE(point.Values.Hi - point.Values.Lo, 1e-15L * (std::fabs(value) + 1)) << c.Term;
    }
  }
}

// A point's enclosure holds the exact value, also where the operations widen least: powers
// by their n - 1 products, e^t by the error of t log2(e) alone.
TEST_F(TermEnclosureTest, PointEnclosuresHoldTheExactValues) {
  const struct {
    const char* Term;
    long double X;
    // 3^41 and 7^23 are odd and lie between 2^64 and 2^65, so they need 65 bits, one more than the
    // 80-bit format has: even these integers are rounded here. Keep the values positive, since the
    // factors below loosen the bounds only then, and a negative value would make the width limit
    // negative.
    long double Exact;  // mpmath, 40 digits
  } Cases[] = {
      {"x^41", 3, 36472996377170786403.0L},
      {"x^23", 7, 27368747340080916343.0L},
      {"exp(x)", 700, 1.014232054735004509455329595231267615205e304L},
      {"exp(x)", -11000, 5.763669429168183696272822960961270151748e-4778L},
      {"exp(x/2)", 700, 1.007090887028079759823375862957008934751e152L},
  };
  for (const auto& c : Cases) {
    const TIntegralTerm term(Tree(c.Term));
    const TEnclosure point = term.Enclosure().Enclose(c.X, c.X, Stack);
    // The exact value itself rounded to 80 bits: a unit either way.
    EXPECT_LE(point.Values.Lo, c.Exact * (1 + 0x1p-63L)) << c.Term;
    EXPECT_GE(point.Values.Hi, c.Exact * (1 - 0x1p-63L)) << c.Term;
    // Yet narrow: e^-11000 has |u| = 15870 units each way, 3.4e-15 of the value.
    EXPECT_LE(point.Values.Hi - point.Values.Lo, 4e-15L * c.Exact) << c.Term;
  }
}

TEST_F(TermEnclosureTest, FlagsWhatMayHappen) {
  // The rows for exp sit around the largest 80-bit number, whose logarithm is about 11356.5:
  // [12000; 13000] lies wholly beyond it and must overflow, while [11000; 12000] straddles it and
  // only may. The double range ends near 709.8, which must not matter.
  const struct {
    const char* Term;
    long double Lo, Hi;
    // "Must" speaks of every point of the range, "may" of some, so each row with a "must" has
    // MayFail as well. Each kinked row is also rough, but not the reverse: sgn(x) on [-1; 0] jumps
    // only at its edge.
    bool MustFail, MustOverflow, MayFail, Rough, Kinked;
  } Cases[] = {
      {"4-x^2", 0, 2, false, false, false, false, false},
      {"ln(x)", -2, -1, true, false, true, true, true},
      {"sqrt(x)", -2, -1, true, false, true, true, true},
      {"1e5000*x", 0, 1, false, true, true, false, false},     // a number, but none of 80 bits
      {"exp(x)", 12000, 13000, false, true, true, false, false},  // beyond the 80-bit range
      {"exp(x)", 710, 720, false, false, false, false, false},     // beyond the double range: values
      {"exp(x)", 11000, 12000, false, false, true, false, false},
      {"x^1e300", 0, 1, true, false, true, false, false},          // an exponent that never rounds
      {"x^1e5000+x", 0, 1, false, true, true, false, false},       // nor one 80 bits cannot hold
      {"1/x", -1, 1, false, false, true, true, true},
      {"x^0.5", 0, 1, false, false, true, true, true},            // 0^0.5 fails
      {"sqrt(x)", 0, 1, false, false, false, true, true},         // defined, but with an infinite slope at 0
      {"abs(x)", -1, 1, false, false, false, true, true},
      {"abs(x)", 0, 1, false, false, false, true, false},         // the kink at the edge: one branch inside
      {"sgn(x)", -1, 0, false, false, false, true, false},
      {"h(x)", 0, 1, false, false, false, false, false},          // h is 1 from 0 on
      {"h(x)", -1, 0, false, false, false, true, false},
      {"tg(x)", 1, 2, false, false, true, true, true},            // the pole at pi/2
      {"tg(x)", 0, 1, false, false, false, false, false},
  };
  for (const auto& c : Cases) {
    const TIntegralTerm term(Tree(c.Term));
    const TTermEnclosure& enclosure = term.Enclosure();
    const TEnclosure e = enclosure.Enclose(c.Lo, c.Hi, Stack);
    // Equality in both directions: a flag raised without need fails the test just as a missing one
    // does.
    EXPECT_EQ(e.MustFail, c.MustFail) << c.Term;
    EXPECT_EQ(e.MustOverflow, c.MustOverflow) << c.Term;
    EXPECT_EQ(e.MayFail, c.MayFail) << c.Term;
    EXPECT_EQ(e.Rough, c.Rough) << c.Term;
    EXPECT_EQ(e.Kinked, c.Kinked) << c.Term;
  }
}

TEST_F(TermEnclosureTest, TaylorCoefficientsHoldTheExactOnes) {
  // f^(k)(x) / k! at x, to 36 digits from the closed forms.
  const struct {
    const char* Term;
    // Hexadecimal, so that the point is exactly the one Exact was computed at:
    // 0x1.3333333333333p-2 is the double just below 0.3, not 0.3 itself.
    long double X;
    // The order of the coefficient, with the factorial already divided out: for sin(x) at 1 and K
    // = 7 it is -cos(1) / 5040, about -1.072e-4.
    int K;
    long double Exact;
  } Cases[] = {
      {"exp(x)", 0x1.0000000000000p-1, 14, 0.0000000000189120622577668527052827893443977435L},
      {"sin(x)", 0x1.0000000000000p+0, 7, -0.000107202838465900737579550914175193771L},
      {"1/(1+x^2)", 0x1.6666666666666p-2, 14, -0.139279898476428484291592001214093467L},
      {"sqrt(x)", 0x1.3333333333333p-2, 14, -63384.5682893209907959331513113421034L},
      {"ln(x)", 0x1.6666666666666p-1, 14, -10.5317224211383314098285100252746325L},
      {"arcsin(x)", 0x1.3333333333333p-2, 14, 0.958866239342114980750451822437684248L},
      {"arctg(x)", 0x1.b333333333333p+0, 14, -0.00000486049631701507222559318979873846227L},
      {"tg(x)", 0x1.999999999999ap-2, 14, 0.0938866302168415703027240473876831259L},
      {"cth(x)", 0x1.3333333333333p-1, 14, 2126.82249071415935132133472398773798L},
      {"x^(-1.5)", 0x1.999999999999ap-1, 14, 137.716963708525873208304868683490023L},
      {"exp(sin(x))*sqrt(x)", 0x1.199999999999ap+0, 10, 0.00305423434139867232455889161493318505L},
  };
  for (const auto& c : Cases) {
    const TIntegralTerm term(Tree(c.Term));
    const TTermEnclosure& enclosure = term.Enclosure();
    TTaylorStacks stack;
    TTaylorSeries series;
    ASSERT_TRUE(TaylorEnclosure(enclosure, c.X, c.X, stack, series)) << c.Term;
    EXPECT_TRUE(Holds(series[c.K], c.Exact)) << c.Term << ": [" << static_cast<double>(series[c.K].Lo) << ", "
                                             << static_cast<double>(series[c.K].Hi) << "]";
    EXPECT_LE(series[c.K].Hi - series[c.K].Lo, 1e-10L * std::fabs(c.Exact)) << c.Term;
    // Over a range, the coefficients at its points lie within.
    TTaylorSeries wide;
    // The 0.01 to each side must keep clear of the points where a term stops being smooth, or the
    // series is refused; the closest is sqrt(x), whose range starts at 0.29.
    ASSERT_TRUE(TaylorEnclosure(enclosure, c.X - 0.01L, c.X + 0.01L, stack, wide)) << c.Term;
    EXPECT_TRUE(Holds(wide[c.K], c.Exact)) << c.Term;
  }
}

TEST_F(TermEnclosureTest, TaylorRefusesRangesThatAreNotSmooth) {
  // One reason each: a kink, a pole, an infinite slope at the edge, an undefined part and a jump.
  // sqrt(x) is refused although it has a value at every point of [0; 1].
  const struct {
    const char* Term;
    long double Lo, Hi;
  } Cases[] = {{"abs(x)", -1, 1}, {"1/x", -1, 1}, {"sqrt(x)", 0, 1}, {"ln(x)", -1, 1}, {"h(x)", -1, 1}};
  for (const auto& c : Cases) {
    const TIntegralTerm term(Tree(c.Term));
    const TTermEnclosure& enclosure = term.Enclosure();
    TTaylorStacks stack;
    TTaylorSeries series;
    EXPECT_FALSE(TaylorEnclosure(enclosure, c.Lo, c.Hi, stack, series)) << c.Term;
  }
}

TEST_F(TermEnclosureTest, PiecesBreakWhereTheTermChangesItsPieces) {
  constexpr long double Pi = 3.14159265358979323846264338327950288L;
  const struct {
    const char* Term;
    long double A, B;
    bool AtZeros;
    // Both ends of the range count as breaks, so a term with nothing to split at still lists two.
    std::vector<long double> Breaks;
  } Cases[] = {
      {"4-x^2", 0, 2, false, {0, 2}},
      {"abs(x-1)", 0, 3, false, {0, 1, 3}},
      {"sgn(x)", -1, 2, false, {-1, 0, 2}},
      {"h(x-0.5)", 0, 1, false, {0, 0.5L, 1}},
      {"1/(x-0.3)^2", 0, 1, false, {0, 0.3L, 1}},  // a double root under the divisor, no sign change
      {"sin(x)", 0, 7, false, {0, 7}},
      {"sin(x)", 0, 7, true, {0, Pi, 2 * Pi, 7}},
      // Positive, but plain ranges straddle 0 near 1 down to the smallest parts: only the
      // mean-value form, tried where both ends are positive, keeps a break away.
      {"x^2-2*x+1.000000000001", 0, 2, true, {0, 2}},
  };
  for (const auto& c : Cases) {
    const TIntegralTerm term(Tree(c.Term));
    TTermPoints points(term, nullptr, 1000000);
    const TPieces pieces = FindPieces(points, c.A, c.B, c.AtZeros);
    ASSERT_EQ(pieces.Outcome, TPiecesOutcome::Pieces) << c.Term;
    // Fatal, because the loop below indexes the found breaks by the number of expected ones.
    ASSERT_EQ(pieces.Breaks.size(), c.Breaks.size()) << c.Term;
    for (std::size_t i = 0; i < c.Breaks.size(); ++i)
      EXPECT_NEAR(pieces.Breaks[i].X, c.Breaks[i], 8 * 0x1p-63L * std::fabs(c.Breaks[i])) << c.Term << " break " << i;
    // With two breaks, index 1 is the right end, of which nothing is claimed; with more, it is the
    // first inner break and must be marked rough.
    EXPECT_TRUE(pieces.Breaks.size() == 2 || pieces.Breaks[1].Rough) << c.Term;
  }
}

// The 318 zeros of sin(1/x) on [0.001; 1], at 1/(k pi), each a break point: the halves of a
// part take the signs at its ends from their parent and neighbour.
TEST_F(TermEnclosureTest, EveryZeroOfAFastOscillationBreaksAPiece) {
  constexpr long double Pi = 3.14159265358979323846264338327950288L;
  const TIntegralTerm term(Tree("sin(1/x)"));
  TTermPoints points(term, nullptr, 1000000);
  const TPieces pieces = FindPieces(points, 0.001L, 1, true);
  ASSERT_EQ(pieces.Outcome, TPiecesOutcome::Pieces);
  // 1/x runs from 1000 down to 1, and 1000 / pi = 318.3, so k goes from 1 to 318; the two ends
  // make 320.
  ASSERT_EQ(pieces.Breaks.size(), 320u);
  for (std::size_t i = 1; i + 1 < pieces.Breaks.size(); ++i) {
    // Breaks ascend while k falls: i = 1 is k = 318 at about 0.001001, and i = 318 is k = 1 at
    // about 0.3183.
    const long double zero = 1 / (static_cast<long double>(319 - i) * Pi);
    EXPECT_NEAR(pieces.Breaks[i].X, zero, 1e-15L * zero) << "break " << i;
    EXPECT_TRUE(pieces.Breaks[i].Rough) << "break " << i;
  }
}

TEST_F(TermEnclosureTest, PiecesReportUndefinedPartsAndTermsTooRough) {
  const TIntegralTerm logarithm(Tree("ln(x)"));
  TTermPoints points(logarithm, nullptr, 1000000);
  EXPECT_EQ(FindPieces(points, -1, 1, false).Outcome, TPiecesOutcome::Undefined);
  // From 0 on, the zeros 1/(k pi) crowd together without end, so no finite list of breaks exists
  // and the search has to give up, unlike on [0.001; 1] above.
  const TIntegralTerm oscillating(Tree("sin(1/x)"));
  TTermPoints more(oscillating, nullptr, 1000000);
  EXPECT_EQ(FindPieces(more, 0, 1, true).Outcome, TPiecesOutcome::TooMany);
}

} // namespace
