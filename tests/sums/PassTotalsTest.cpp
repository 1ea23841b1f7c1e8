// The running total of a compute pass on its own: chunk by chunk in order, every total the
// one the sequential steps give after that subinterval, and an overflow that ends the chunk
// with the total before it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "expression/ExprEngine.h"
#include "platform/FloatFault.h"
#include "sums/PassTotals.h"
#include "support/FakeDialogs.h"
#include "support/SequentialHeights.h"
#include "support/SequentialSum.h"

namespace {

class PassTotalsTest : public ::testing::Test {
protected:
  THeightRule Rule(const std::string& term, TSumKind kind) {
    Engine.Variables() = {"x"};
    EXPECT_TRUE(Engine.SetFormulaQuietly(term)) << term;
    return {Engine.Program(), kind, 2};
  }

  TFakeDialogs Dialogs;
  TExprEngine Engine{Dialogs};
};

// The sequential steps: each height of the rule over the ends of the walk, added in turn.
std::vector<double> SequentialTotals(const THeightRule& rule, double a, long double width, std::int64_t n, double start) {
  std::vector<double> totals;
  double total = start;
  for (const double height : SequentialHeights(rule, a, width, n)) {
    try {
      total = AddToSumTotal(total, height);
    } catch (const EEvalError&) {
      break;
    }
    totals.push_back(total);
  }
  return totals;
}

TEST_F(PassTotalsTest, EveryTotalIsTheSequentialOneInOrder) {
  const struct {
    const char* Term;
    TSumKind Kind;
    double A, B;
    std::int64_t N;
    double Start;
    std::int32_t Threads;
  } Cases[] = {
      {"4-x^2", skUpper, 0, 2, 40000, 0, 3},
      {"4-x^2", skRandom, 0, 2, 40000, 0.5, 2},
      {"sin(x)*1e10", skLower, -7, 3, 16385, -3, 4},  // one subinterval into the second chunk
      {"x", skMidpoint, 1, -1, 5, 0, 1},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const THeightRule rule = Rule(c.Term, c.Kind);
    const long double width = (static_cast<long double>(c.B) - c.A) / c.N;
    const std::vector<double> expected = SequentialTotals(rule, c.A, width, c.N, c.Start);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.N));
    TRandomGenerator random;
    TPassTotals totals(rule, c.A, width, c.N, random, c.Threads, c.Start);
    TPassTotals::TChunk chunk;
    std::int64_t next = 0;
    while (totals.Next(chunk)) {
      ASSERT_EQ(chunk.First, next);
      ASSERT_EQ(chunk.Added, chunk.Count);
      for (std::int64_t j = 0; j < chunk.Added; ++j)
        ASSERT_EQ(chunk.Total(j), expected[static_cast<std::size_t>(chunk.First + j)]) << "subinterval " << chunk.First + j + 1;
      next += chunk.Count;
    }
    EXPECT_EQ(next, c.N);
    EXPECT_EQ(totals.Total(), expected.back());
  }
}

// 1e308 three times: the second height carries the total beyond the double range.
TEST_F(PassTotalsTest, AnOverflowEndsTheChunkWithTheTotalBeforeIt) {
  const THeightRule rule = Rule("1e308", skUpper);
  TRandomGenerator random;
  TPassTotals totals(rule, 0, 1.0L / 3, 3, random, 1, 0);
  TPassTotals::TChunk chunk;
  ASSERT_TRUE(totals.Next(chunk));
  EXPECT_EQ(chunk.Count, 3);
  EXPECT_EQ(chunk.Added, 1);
  EXPECT_EQ(chunk.Total(0), 1e308);
  EXPECT_EQ(totals.Total(), 1e308);
}

} // namespace
