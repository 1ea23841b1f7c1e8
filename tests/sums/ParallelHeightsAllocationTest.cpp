// Starting the threads of a compute pass's heights: an allocation that fails at any point of
// it ends the start with std::bad_alloc and no thread left running, or costs only a thread;
// it never ends the program (a running thread's std::thread destroyed unjoined would).

#include <bit>
#include <cstdint>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "sums/ParallelHeights.h"
#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "support/CountingNew.h"
#include "support/FakeDialogs.h"
#include "support/ThreadCount.h"

namespace {

constexpr std::int64_t N = 6 * TParallelHeights::ChunkSize + 7;
constexpr std::int32_t Threads = 4;

TEST(ParallelHeightsAllocation, AFailedAllocationWhileStartingLeavesNoThreadRunning) {
  TFakeDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  ASSERT_TRUE(engine.SetFormulaQuietly("4-x^2"));
  const THeightRule rule{engine.Program(), skUpper, 2};
  const long double width = 2.0L / N;
  // The reference: all heights on the caller's thread.
  std::vector<double> expected;
  {
    TPartitionEnds ends(0, width);
    TRandomGenerator random;
    TParallelHeights heights(rule, ends, N, random, 1);
    TParallelHeights::TChunk chunk;
    while (heights.Next(chunk)) expected.insert(expected.end(), chunk.Heights, chunk.Heights + chunk.Count);
  }
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(N));
  const int before = ThreadCountAtRest();
  std::int64_t allocations = 0;
  {
    TPartitionEnds ends(0, width);
    TRandomGenerator random;
    const std::size_t start = HeapAllocations();
    TParallelHeights heights(rule, ends, N, random, Threads);
    allocations = static_cast<std::int64_t>(HeapAllocations() - start);
  }
  ASSERT_GT(allocations, 0);
  int failures = 0;
  for (std::int64_t failing = 1; failing <= allocations; ++failing) {
    TPartitionEnds ends(0, width);
    TRandomGenerator random;
    try {
      FailAllocation(failing);
      TParallelHeights heights(rule, ends, N, random, Threads);
      FailAllocation(0);
      // Started with fewer threads: the same heights all the same.
      std::vector<double> got;
      TParallelHeights::TChunk chunk;
      while (heights.Next(chunk)) got.insert(got.end(), chunk.Heights, chunk.Heights + chunk.Count);
      ASSERT_EQ(got.size(), expected.size()) << "allocation " << failing;
      for (std::size_t k = 0; k < got.size(); ++k)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got[k]), std::bit_cast<std::uint64_t>(expected[k]))
            << "allocation " << failing << " height " << k;
    } catch (const std::bad_alloc&) {
      FailAllocation(0);
      ++failures;
    }
    EXPECT_EQ(ThreadCountSettledAt(before), before) << "allocation " << failing;
  }
  // Most allocations are the chunks' and the threads' memory, which the start cannot do without.
  EXPECT_GT(failures, 0);
}

} // namespace
