// The scan over the partition points on its own: the first point whose value is not clearly
// above the bound, the walk left on it, the same for every thread count, and its progress.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "expression/ExprEngine.h"
#include "sums/PartitionEnds.h"
#include "sums/PointScan.h"
#include "support/FakeDialogs.h"

namespace {

class PointScanTest : public ::testing::Test {
protected:
  std::shared_ptr<const TExprProgram> Program(const std::string& term) {
    Engine.Variables() = {"x"};
    EXPECT_TRUE(Engine.SetFormulaQuietly(term)) << term;
    return Engine.Program();
  }

  TFakeDialogs Dialogs;
  TExprEngine Engine{Dialogs};
};

// The plain loop: each point from x_from on in turn, clear when its value, rounded to a
// double, is defined and above 0.
std::int64_t PlainFirstNotClear(const TExprEngine& engine, double a, long double width, std::int64_t from,
                                std::int64_t last, double& at) {
  TPartitionEnds walk(a, width);
  walk.Skip(from);
  for (std::int64_t k = from;; ++k) {
    at = walk.Current();
    const long double x = at;
    long double value = 0;
    TFaultKind kind;
    const bool defined = engine.TryEvaluate({&x, 1}, value, kind) && std::isfinite(static_cast<double>(value));
    if (!defined || !(static_cast<double>(value) > 0)) return k;
    if (k == last) return last + 1;
    walk.Next();
  }
}

TEST_F(PointScanTest, FindsTheFirstPointThatIsNotClearAsThePlainLoopDoes) {
  const struct {
    const char* Term;
    double A, B;
    std::int64_t N;
    std::int64_t From;
    std::int64_t First;  // as the plain loop finds it; N + 1: all clear
  } Cases[] = {
      {"1-x", 0, 2, 8, 0, 4},                     // 1 - 1 = 0 is not above 0
      {"1-x", 0, 2, 8, 6, 6},                     // from a later point on
      {"x-1", 0, 2, 10, 0, 0},                    // the first point already
      {"x+10", -1, 1, 100000, 0, 100001},         // all clear
      {"ln(x)+100", -1, 1, 40000, 0, 0},          // undefined is not clear
      {"ln(1.5-x)+100", 0, 2, 100000, 0, 75001},  // x_75000 falls just short of 1.5
      {"ln(1.5-x)+100", 0, 2, 100000, 74999, 75001},
  };
  for (const auto& c : Cases) {
    const auto program = Program(c.Term);
    const long double width = (static_cast<long double>(c.B) - c.A) / c.N;
    double plainAt = 0;
    ASSERT_EQ(PlainFirstNotClear(Engine, c.A, width, c.From, c.N, plainAt), c.First) << c.Term;
    for (const std::int32_t threads : {1, 4}) {
      SCOPED_TRACE(std::string(c.Term) + " from " + std::to_string(c.From) + " on " + std::to_string(threads) + " threads");
      TPointScan scan(program, 0, threads);
      TPartitionEnds walk(c.A, width);
      walk.Skip(c.From);
      std::vector<std::pair<std::int64_t, std::int64_t>> reports;
      const std::int64_t first = scan.FirstNotClear(walk, c.From, c.N, [&](std::int64_t done, std::int64_t total) {
        reports.push_back({done, total});
        return true;
      });
      EXPECT_EQ(first, c.First);
      // Left on the point found, or on x_last when all are clear.
      EXPECT_EQ(walk.Current(), plainAt);
      for (const auto& [done, total] : reports) {
        EXPECT_EQ(total, c.N + 1);
        EXPECT_LE(done, total);
      }
    }
  }
}

TEST_F(PointScanTest, AProgressThatSaysNoCancels) {
  const auto program = Program("x+10");
  TPointScan scan(program, 0, 2);
  TPartitionEnds walk(0, 1.0L / 1000000);
  EXPECT_EQ(scan.FirstNotClear(walk, 0, 1000000, [](std::int64_t, std::int64_t) { return false; }), TPointScan::Cancelled);
}

} // namespace
