// The classroom question: the smallest n with Obersumme - Untersumme below a tolerance, by
// doubling to a bracket and bisection, over every n the n field takes.

#include "convergence/SmallestPartCount.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "convergence/ConvergenceText.h"
#include "sums/PartitionSum.h"
#include "sums/SumValueText.h"
#include "sums/TermProgram.h"

namespace {

// Only these four fields are set. The task's other fields keep their defaults, so a test that
// needs another bound assigns Largest on the returned task.
TToleranceTask Task(const char* term, double a, double b, long double tolerance) {
  return {.Term = term, .A = a, .B = b, .Tolerance = tolerance};
}

// Obersumme - Untersumme at n, sum by sum.
long double DifferenceAt(const char* term, double a, double b, std::int64_t n) {
  const TTermProgram program(term);
  TRandomGenerator random;
  const long double upper = ComputePartitionSum({program.Program(), a, b, n, skUpper}, random).Value;
  const long double lower = ComputePartitionSum({program.Program(), a, b, n, skLower}, random).Value;
  return upper - lower;
}

TEST(SmallestPartCount, ExpOnZeroToOneReachesAHundredthAt172) {
  const TToleranceAnswer answer = SmallestPartCount(Task("exp(x)", 0, 1, 0.01L));
  EXPECT_EQ(answer.Outcome, TToleranceOutcome::Found);
  EXPECT_EQ(answer.PartCount, 172);
  EXPECT_LT(answer.Difference, 0.01L);
  // Stops the test here if the optional is empty, because the lines below dereference it.
  ASSERT_TRUE(answer.DifferenceBefore);
  // (e - 1) / 171 = 0,01005 to five places: still not below the tolerance.
  EXPECT_GE(*answer.DifferenceBefore, 0.01L);
  // (e - 1) / 171 is about 0,0100484; times 1e5 that is 1004,84, which rounds to 1005.
  EXPECT_EQ(std::round(static_cast<double>(*answer.DifferenceBefore) * 1e5), 1005);
  EXPECT_EQ(*answer.DifferenceBefore, DifferenceAt("exp(x)", 0, 1, 171));
  EXPECT_EQ(answer.Difference, DifferenceAt("exp(x)", 0, 1, 172));
  EXPECT_TRUE(answer.Monotone);
  // Doubling up to 256, then bisection down to the neighbours 171 and 172.
  std::vector<std::int64_t> tested;
  for (const auto& [n, difference] : answer.Tested) tested.push_back(n);
  // The difference is about 0,0134 at 128 and 0,0067 at 256, which gives the bracket. Each
  // midpoint below the tolerance becomes the upper end (192, 176, 172), each other one the lower
  // end (160, 168, 170, 171), until the ends are neighbours. A change in the order of the search
  // changes this list even if the answer stays 172.
  EXPECT_EQ(tested, (std::vector<std::int64_t>{2, 4, 8, 16, 32, 64, 128, 256, 192, 160, 176, 168, 172, 170, 171}));
  EXPECT_EQ(ToleranceAnswerText(answer, 0.01L),
            "Kleinstes n mit Obersumme - Untersumme < 0,01: n = 172 (Obersumme - Untersumme = " +
                SumValueText(answer.Difference) + "; bei n = 171: " + SumValueText(*answer.DifferenceBefore) + ").");
}

// For a monotone f the difference is |f(b) - f(a)| * |b - a| / n in size, so the expected n is the
// first whole number above that product divided by the tolerance: 8 / 0,03 = 266,67 gives 267.
TEST(SmallestPartCount, AnswersOfMonotoneFunctions) {
  const struct {
    const char* Term;
    double A, B;
    long double Tolerance;
    std::int64_t Expected;
  } Cases[] = {
      {"4-x^2", 0, 2, 0.03L, 267},  // 8 / n: 0,0300751 at 266
      {"exp(x)", 1, 0, 0.01L, 172},  // a > b: the difference is negative, its size counts
      {"x", 0, 1, 0.6L, 2},          // already at the first n
      {"exp(x)", 0, 1, 1e-5L, 171829},  // (e - 1) / n
  };
  for (const auto& c : Cases) {
    const TToleranceAnswer answer = SmallestPartCount(Task(c.Term, c.A, c.B, c.Tolerance));
    EXPECT_EQ(answer.Outcome, TToleranceOutcome::Found) << c.Term;
    EXPECT_EQ(answer.PartCount, c.Expected) << c.Term;
    EXPECT_LT(std::fabs(answer.Difference), c.Tolerance) << c.Term;
    // The search starts at n = 2, so an answer of 2 has no smaller n whose difference could be
    // given.
    EXPECT_EQ(answer.DifferenceBefore.has_value(), c.Expected > 2) << c.Term;
    if (answer.DifferenceBefore) {
      EXPECT_GE(std::fabs(*answer.DifferenceBefore), c.Tolerance) << c.Term;
    }
    EXPECT_TRUE(answer.Monotone) << c.Term;
  }
}

TEST(SmallestPartCount, ADifferenceThatDoesNotFallSteadilyIsReported) {
  // sin(10x) on [-1; 10]: with few subintervals the samples miss the extremes, and the
  // difference grows from n = 4 to n = 8.
  const TToleranceAnswer answer = SmallestPartCount(Task("sin(10*x)", -1, 10, 0.1L));
  // No n is fixed here. The test only asks that the answer lies below the tolerance and the n
  // before it does not, which a smaller n could also satisfy when the difference rises and falls.
  EXPECT_EQ(answer.Outcome, TToleranceOutcome::Found);
  EXPECT_FALSE(answer.Monotone);
  EXPECT_LT(std::fabs(answer.Difference), 0.1L);
  ASSERT_TRUE(answer.DifferenceBefore);
  EXPECT_GE(std::fabs(*answer.DifferenceBefore), 0.1L);
  const std::string text = ToleranceAnswerText(answer, 0.1L);
  // The blank after the number keeps a longer number with the same first digits from matching.
  EXPECT_NE(text.find("n = " + std::to_string(answer.PartCount) + " "), std::string::npos) << text;
  EXPECT_NE(text.find(" Die Differenz fällt nicht stetig mit n: Das Ergebnis gilt für die geprüften n."),
            std::string::npos)
      << text;
}

TEST(SmallestPartCount, NotReachedUpToTheLargestN) {
  TToleranceTask task = Task("exp(x)", 0, 1, 0.01L);
  // The difference at 100 is still about 0,0172, so the bound ends the search before 172 is
  // reached.
  task.Largest = 100;
  const TToleranceAnswer answer = SmallestPartCount(task);
  EXPECT_EQ(answer.Outcome, TToleranceOutcome::NotReached);
  EXPECT_EQ(answer.PartCount, 100);  // the last doubling stops at the largest n
  EXPECT_EQ(answer.Difference, DifferenceAt("exp(x)", 0, 1, 100));
  EXPECT_EQ(answer.Tested.back().first, 100);
  EXPECT_EQ(ToleranceAnswerText(answer, 0.01L), "Bis n = 100 wird Obersumme - Untersumme nicht kleiner als 0,01 (" +
                                                     std::string("Obersumme - Untersumme = ") +
                                                     SumValueText(answer.Difference) + ").");
}

// The size of a difference cannot be below 0, so the answer comes without testing a single n, and
// PartCount stays 0.
TEST(SmallestPartCount, NoToleranceAtOrBelowZeroIsEverReached) {
  for (const long double tolerance : {0.0L, -1.0L}) {
    const TToleranceAnswer answer = SmallestPartCount(Task("exp(x)", 0, 1, tolerance));
    EXPECT_EQ(answer.Outcome, TToleranceOutcome::NotReached);
    EXPECT_EQ(answer.PartCount, 0);
    EXPECT_TRUE(answer.Tested.empty());
  }
  EXPECT_EQ(ToleranceAnswerText(SmallestPartCount(Task("exp(x)", 0, 1, 0)), 0),
            "Obersumme - Untersumme wird für kein n kleiner als 0.");
}

TEST(SmallestPartCount, AnOverflowEndsTheSearch) {
  // n = 2: totals up to 1.5e308; n = 4: the upper total 2.5e308 is beyond the double range.
  const TToleranceAnswer answer = SmallestPartCount(Task("1e308*x", 0, 1, 0.01L));
  // The difference at n = 2 is 5e307, far above the tolerance, so the search must go on to n = 4.
  // PartCount then names the n that overflowed, not a solution.
  EXPECT_EQ(answer.Outcome, TToleranceOutcome::Overflow);
  EXPECT_EQ(answer.PartCount, 4);
  EXPECT_EQ(ToleranceAnswerText(answer, 0.01L), "Gleitkommaüberlauf bei n = 4.");
}

TEST(SmallestPartCount, EveryTestedNIsReportedAndACancelEndsTheSearch) {
  std::atomic<bool> cancel{false};
  std::vector<std::pair<std::int64_t, long double>> heard;
  // This tolerance needs an n of about 1,7 billion, so the search cannot succeed before the cancel
  // at 8.
  const TToleranceAnswer answer = SmallestPartCount(
      Task("exp(x)", 0, 1, 1e-9L),
      [&](std::int64_t n, long double difference) {
        heard.emplace_back(n, difference);
        // The flag is set while n = 8 is being reported, so that n still counts as tested: 2, 4
        // and 8 are heard, and 16 is not.
        if (n == 8) cancel = true;
      },
      &cancel);
  EXPECT_EQ(answer.Outcome, TToleranceOutcome::Cancelled);
  EXPECT_EQ(answer.PartCount, 0);
  EXPECT_EQ(heard, answer.Tested);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard.back().first, 8);
  EXPECT_EQ(ToleranceAnswerText(answer, 1e-9L), "");
}

} // namespace
