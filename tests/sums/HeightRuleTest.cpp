// A height rule shares the compiled term: whatever term the engine takes while a rule is
// held, on this thread or while workers compute, the rule's heights stay those of the term it
// was taken with, and nothing it runs (machine code included) is freed under it. Without the
// shared ownership both cases below read freed memory, which AddressSanitizer reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "sums/ParallelHeights.h"
#include "sums/PartitionEnds.h"
#include "sums/Sampler.h"
#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "support/FakeDialogs.h"

namespace {

class HeightRuleTest : public ::testing::Test {
protected:
  void SetUp() override { Engine.Variables() = {"x"}; }

  void SetTerm(const char* term) { ASSERT_TRUE(Engine.SetFormulaQuietly(term)) << term; }

  // The upper sum's rule with two sample points per subinterval, as for every n above 100.
  THeightRule UpperRule() {
    Task.SumKind = skUpper;
    Task.SamplesPerPart = 2;
    return Sampler.Rule();
  }

  // The heights of the rule over [a; b] in n parts, computed on this thread.
  std::vector<double> Heights(const THeightRule& rule, double a, double b, std::int64_t n) {
    std::vector<double> ends(static_cast<std::size_t>(n) + 1, a);
    TPartitionEnds(a, (static_cast<long double>(b) - a) / n).Fill(ends.data() + 1, n);
    std::vector<double> heights(static_cast<std::size_t>(n));
    TBlockScratch scratch(*rule.Program);
    TRandomGenerator random;
    SubintervalHeights(rule, ends.data(), heights.size(), heights.data(), random, &scratch);
    return heights;
  }

  static std::vector<std::uint64_t> Bits(const std::vector<double>& values) {
    std::vector<std::uint64_t> bits(values.size());
    std::transform(values.begin(), values.end(), bits.begin(), [](double v) { return std::bit_cast<std::uint64_t>(v); });
    return bits;
  }

  TFakeDialogs Dialogs;
  TExprEngine Engine{Dialogs};
  TTaskState Task;
  TRandomGenerator Random;
  TSampler Sampler{Engine, Task, Random};
};

// The bars of 4 - x^2 on [0; 2] with n = 4 stay 4, 3.75, 3 and 1.75 after the engine took x,
// a term with functions and a term that does not parse.
TEST_F(HeightRuleTest, ARuleKeepsItsTermWhenTheEngineTakesAnother) {
  SetTerm("4-x^2");
  const THeightRule rule = UpperRule();
  ASSERT_TRUE(rule.Program->RunsMachineCode());  // what the rule runs is the term's own code
  const std::vector<double> expected = {4, 3.75, 3, 1.75};
  EXPECT_EQ(Heights(rule, 0, 2, 4), expected);
  SetTerm("x");
  EXPECT_EQ(Heights(rule, 0, 2, 4), expected);
  SetTerm("sin(x)");
  EXPECT_EQ(Heights(rule, 0, 2, 4), expected);
  EXPECT_FALSE(Engine.SetFormulaQuietly("4-"));  // no term at all now
  EXPECT_EQ(Engine.Program(), nullptr);
  EXPECT_EQ(Heights(rule, 0, 2, 4), expected);
  // The engine's own rule follows its term.
  SetTerm("x");
  EXPECT_EQ(Heights(UpperRule(), 0, 2, 4), (std::vector<double>{0.5, 1, 1.5, 2}));
}

// A parallel computation started with the rule of one term, then the engine takes another
// while the workers compute: every height, chunk by chunk, is the first term's.
TEST_F(HeightRuleTest, WorkersKeepTheirTermWhenTheEngineTakesAnother) {
  for (const char* term : {"4-x^2", "sin(x)*exp(-x/3)"}) {  // machine code, and the column runner
    SetTerm(term);
    const std::int64_t n = 5 * TParallelHeights::ChunkSize + 7;
    const std::vector<double> expected = Heights(UpperRule(), -3, 3, n);
    TPartitionEnds ends(-3, 6.0L / n);
    TRandomGenerator random;
    std::vector<double> heights;
    {
      TParallelHeights parallel(UpperRule(), ends, n, random, 3);
      SetTerm("x");
      TParallelHeights::TChunk chunk;
      while (parallel.Next(chunk)) heights.insert(heights.end(), chunk.Heights, chunk.Heights + chunk.Count);
      parallel.Finish(n);
    }
    EXPECT_EQ(Bits(heights), Bits(expected)) << term;
    EXPECT_NE(Bits(heights), Bits(Heights(UpperRule(), -3, 3, n))) << term;  // x has other heights
  }
}

} // namespace
