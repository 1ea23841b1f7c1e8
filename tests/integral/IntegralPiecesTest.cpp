// The pieces of an interval at the zeros of the term: each zero of a fast oscillation is
// found once and in its place, and none between them is missed, whatever the search guesses.

#include "integral/IntegralPieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "integral/IntegralTerm.h"

namespace {

constexpr long double Pi = 3.14159265358979323846264338327950288L;

// The pieces of a term at its zeros, with the access that found them.
struct TZeroSearch {
  std::unique_ptr<const TIntegralTerm> Term;
  std::unique_ptr<TTermPoints> Points;
  TPieces Pieces;
};

TZeroSearch SearchZeros(const char* text, long double a, long double b, std::int64_t budget) {
  TZeroSearch search;
  search.Term = ParseIntegralTerm(text);
  if (!search.Term) return search;
  search.Points = std::make_unique<TTermPoints>(*search.Term, nullptr, budget);
  search.Pieces = FindPieces(*search.Points, a, b, true);
  return search;
}

TEST(IntegralPiecesTest, EveryZeroOfAFastOscillationBreaksThePiecesOnceInItsPlace) {
  const struct {
    const char* Term;
    long double A, B;
    std::vector<long double> Zeros;  // increasing, inside (a; b)
  } Cases[] = {
      {"sin(1/x)", 0.001L, 1, [] {
         std::vector<long double> zeros;
         for (int k = 318; k >= 1; --k) zeros.push_back(1 / (k * Pi));
         return zeros;
       }()},
      {"sin(50*x)", 0, 10, [] {
         std::vector<long double> zeros;
         for (int k = 1; k <= 159; ++k) zeros.push_back(k * Pi / 50);
         return zeros;
       }()},
      // sqrt((3 -+ sqrt(5)) / 2), simple zeros of a polynomial.
      {"x^5-3*x^3+x", 0.1L, 2, {0.618033988749894848204586834365638118L, 1.61803398874989484820458683436563812L}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const TZeroSearch search = SearchZeros(c.Term, c.A, c.B, 1'000'000);
    ASSERT_TRUE(search.Term);
    TTermPoints& points = *search.Points;
    const TPieces& pieces = search.Pieces;
    ASSERT_EQ(pieces.Outcome, TPiecesOutcome::Pieces);
    ASSERT_EQ(pieces.Breaks.size(), c.Zeros.size() + 2);
    EXPECT_EQ(pieces.Breaks.front().X, c.A);
    EXPECT_EQ(pieces.Breaks.back().X, c.B);
    for (std::size_t i = 0; i < c.Zeros.size(); ++i) {
      const TBreak& at = pieces.Breaks[i + 1];
      EXPECT_TRUE(at.Rough) << i;
      EXPECT_NEAR(at.X, c.Zeros[i], c.Zeros[i] * 1e-16L) << "zero " << i;
    }
    // Between two breaks the term keeps its sign, and that sign changes at every break.
    long double before = 0;
    for (std::size_t i = 0; i + 1 < pieces.Breaks.size(); ++i) {
      const long double x = (pieces.Breaks[i].X + pieces.Breaks[i + 1].X) / 2;
      long double value = 0;
      ASSERT_TRUE(points.Value(x, value));
      EXPECT_NE(value, 0) << "piece " << i;
      if (i > 0) {
        EXPECT_LT(value * before, 0) << "piece " << i;
      }
      before = value;
    }
  }
}

// Fault pinned: next to 0, where ctg(x)-1/x is undefined, interval arithmetic loses its sign
// (-x/3) to cancellation on ever narrower parts, and (x-1)^4 expanded has its touching zero
// blurred by the rounding over some 2^-14: the search for zeros halved them until the
// evaluations of the computation were spent (2 000 000). The model at the rough break settles the one,
// and a part too small to matter for the area needs no break in the other.
TEST(IntegralPiecesTest, ZerosNextToCancellationAreFoundWithFewEvaluations) {
  const struct {
    const char* Term;
    long double A, B;
    std::vector<long double> Breaks;  // inside (a; b)
    std::int64_t Evaluations;
  } Cases[] = {
      {"ctg(x)-1/x", -1, 1, {0}, 10'000},
      {"ctg(x)-1/x", 0, 1, {}, 10'000},
      {"x^4-4*x^3+6*x^2-4*x+1", 0, 2, {}, 400'000},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const TZeroSearch search = SearchZeros(c.Term, c.A, c.B, 4'000'000);
    ASSERT_TRUE(search.Term);
    ASSERT_EQ(search.Pieces.Outcome, TPiecesOutcome::Pieces);
    std::vector<long double> inside;
    for (std::size_t i = 1; i + 1 < search.Pieces.Breaks.size(); ++i) inside.push_back(search.Pieces.Breaks[i].X);
    EXPECT_EQ(inside, c.Breaks);
    EXPECT_LE(search.Points->Spent(), c.Evaluations);
  }
}

} // namespace
