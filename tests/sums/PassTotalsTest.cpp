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

struct TPassCase {
  const char* Term;
  TSumKind Kind;
  double A, B;
  std::int64_t N;
  double Start;
  std::int32_t Threads;
};

// Runs the pass and compares every total with the sequential one; gives how many chunks came
// with their totals in steps of one binade.
std::int64_t ExpectSequentialTotals(const THeightRule& rule, double a, double b, std::int64_t n, double start,
                                    std::int32_t threads) {
  const long double width = (static_cast<long double>(b) - a) / n;
  const std::vector<double> expected = SequentialTotals(rule, a, width, n, start);
  EXPECT_EQ(expected.size(), static_cast<std::size_t>(n));
  if (expected.size() != static_cast<std::size_t>(n)) return 0;
  TRandomGenerator random;
  TPassTotals totals(rule, a, width, n, random, threads, start);
  TPassTotals::TChunk chunk;
  std::int64_t next = 0, inSteps = 0;
  while (totals.Next(chunk)) {
    EXPECT_EQ(chunk.First, next);
    EXPECT_EQ(chunk.Added, chunk.Count);
    if (chunk.Totals == nullptr) ++inSteps;
    for (std::int64_t j = 0; j < chunk.Added; ++j)
      if (chunk.Total(j) != expected[static_cast<std::size_t>(chunk.First + j)]) {
        ADD_FAILURE() << "subinterval " << chunk.First + j + 1 << ": " << chunk.Total(j) << " instead of "
                      << expected[static_cast<std::size_t>(chunk.First + j)];
        return inSteps;
      }
    next += chunk.Count;
  }
  EXPECT_EQ(next, n);
  EXPECT_EQ(totals.Total(), expected.back());
  return inSteps;
}

TEST_F(PassTotalsTest, EveryTotalIsTheSequentialOneInOrder) {
  const TPassCase Cases[] = {
      {"4-x^2", skUpper, 0, 2, 40000, 0, 3},
      {"4-x^2", skRandom, 0, 2, 40000, 0.5, 2},
      {"sin(x)*1e10", skLower, -7, 3, 16385, -3, 4},  // one subinterval into the second chunk
      {"x", skMidpoint, 1, -1, 5, 0, 1},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    ExpectSequentialTotals(Rule(c.Term, c.Kind), c.A, c.B, c.N, c.Start, c.Threads);
  }
}

// Long passes, where most chunks stay inside one binade of the total and the workers' steps
// give their totals: heights of one sign, heights of both signs around a negative total, and a
// total that crosses binades on the way.
TEST_F(PassTotalsTest, TotalsInStepsAreTheSequentialOnes) {
  const TPassCase Cases[] = {
      {"1/(1+x^2)", skLower, 0, 2, 400000, 0, 2},
      {"x^5-3*x^3+x", skUpper, 0.3, 2.1, 300000, -1e6, 3},  // heights of both signs, a negative total
      {"sin(x)", skMidpoint, -3, 9, 300000, -1e5, 2},
      {"4-x^2", skRandom, 0, 2, 200000, 0, 1},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const std::int64_t chunks = (c.N + TParallelHeights::ChunkSize - 1) / TParallelHeights::ChunkSize;
    const std::int64_t inSteps = ExpectSequentialTotals(Rule(c.Term, c.Kind), c.A, c.B, c.N, c.Start, c.Threads);
    // A worker guesses the binade from the totals the pass has reported so far, which depends
    // on how far ahead it runs: on a loaded machine (or under the sanitizers) more guesses miss
    // where the total moves. On one thread the guesses follow the pass.
    EXPECT_GT(inSteps, c.Threads == 1 ? chunks / 2 : 0);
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
