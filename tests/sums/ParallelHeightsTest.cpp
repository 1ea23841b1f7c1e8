// The heights of a compute pass on several threads: a chunk that fails on a worker ends the
// computation with its error when that chunk is due, and a cancel stops every thread within
// a piece of a chunk, also where one chunk of an expensive term takes a second; either way
// no thread is left running.

#include "sums/ParallelHeights.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "support/ExpensiveTerm.h"
#include "support/FailingChunks.h"
#include "support/FakeDialogs.h"
#include "support/ThreadCount.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;
constexpr std::int64_t Chunk = TParallelHeights::ChunkSize;

class ParallelHeightsTest : public ::testing::Test {
protected:
  void SetTerm(const std::string& term) {
    Engine.Variables() = {"x"};
    ASSERT_TRUE(Engine.SetFormulaQuietly(term));
  }
  THeightRule Rule(TSumKind kind) const { return {Engine.Program(), kind, 2}; }

  // The heights of the n subintervals of [a; a + n * width] one block after another.
  std::vector<double> Sequential(const THeightRule& rule, double a, long double width, std::int64_t n) const {
    std::vector<double> ends(static_cast<std::size_t>(n) + 1), heights(static_cast<std::size_t>(n));
    TPartitionEnds walk(a, width);
    ends[0] = a;
    walk.Fill(ends.data() + 1, n);
    TRandomGenerator random;
    TBlockScratch scratch(*rule.Program);
    SubintervalHeights(rule, ends.data(), static_cast<std::size_t>(n), heights.data(), random, &scratch);
    return heights;
  }

  TFakeDialogs Dialogs;
  TExprEngine Engine{Dialogs};
};

bool SameHeights(const TParallelHeights::TChunk& chunk, const std::vector<double>& expected) {
  for (std::int64_t k = 0; k < chunk.Count; ++k)
    if (std::bit_cast<std::uint64_t>(chunk.Heights[k]) !=
        std::bit_cast<std::uint64_t>(expected[static_cast<std::size_t>(chunk.First + k)]))
      return false;
  return true;
}

// A chunk fails on a worker (on the caller with one thread; FailingChunks.h). The chunks
// before it come intact and in order, then Next throws that chunk's error, every worker joined.
TEST_F(ParallelHeightsTest, AFailingChunkEndsTheComputationWithItsErrorWhenItIsDue) {
  SetTerm("4-x^2");
  const THeightRule rule = Rule(skUpper);
  constexpr std::int64_t N = 9 * Chunk + 100;
  const long double width = 2.0L / N;
  const std::vector<double> expected = Sequential(rule, 0, width, N);
  for (const std::int32_t threads : {1, 2, 3}) {
    const int before = ThreadCountAtRest();
    TFailingChunks failing(threads);
    THeightControl control;
    control.BeforeChunk = failing.Seam();
    TPartitionEnds ends(0, width);
    TRandomGenerator random;
    TParallelHeights heights(rule, ends, N, random, threads, control);
    std::int64_t delivered = 0;
    try {
      TParallelHeights::TChunk chunk;
      while (heights.Next(chunk)) {
        EXPECT_EQ(chunk.First, delivered * Chunk) << threads;
        EXPECT_TRUE(SameHeights(chunk, expected)) << threads << " chunk " << delivered;
        ++delivered;
      }
      ADD_FAILURE() << threads << " threads: no error";
    } catch (const std::runtime_error& error) {
      const std::int64_t due = failing.Due();
      EXPECT_EQ(error.what(), "chunk " + std::to_string(due)) << threads;
      EXPECT_EQ(delivered, due) << threads;
      // Still inside the computation's lifetime: the error came out after the workers ended.
      EXPECT_EQ(ThreadCountSettledAt(before), before) << threads;
    }
  }
}

// One chunk of this term takes at least a second on one thread; a cancel, by the flag from
// another thread or by the caller's poll, ends Next and joins every worker within 100 ms.
TEST_F(ParallelHeightsTest, ACancelStopsAnExpensiveTermWithinAFractionOfAChunk) {
  SetTerm(ExpensiveTerm(std::chrono::nanoseconds(1s) / (2 * Chunk)));
  const THeightRule rule = Rule(skUpper);
  constexpr std::int64_t N = 4 * Chunk;
  for (const bool byPoll : {false, true}) {
    for (const std::int32_t threads : {1, 2}) {
      const std::string where = std::string(byPoll ? "poll" : "flag") + ", threads " + std::to_string(threads);
      const int before = ThreadCountAtRest();
      std::atomic<bool> cancel{false};
      TClock::time_point requested{};
      std::vector<TClock::time_point> polls;
      std::thread canceller;
      THeightControl control;
      const TClock::time_point start = TClock::now();
      if (byPoll) {
        control.Poll = [&](std::int64_t done) {
          EXPECT_EQ(done, 0) << where;
          polls.push_back(TClock::now());
          if (polls.back() - start < 150ms) return true;
          requested = polls.back();
          return false;
        };
      } else {
        control.Cancel = &cancel;
        canceller = std::thread([&] {
          std::this_thread::sleep_for(150ms);
          requested = TClock::now();
          cancel.store(true);
        });
      }
      TPartitionEnds ends(0, 2.0L / N);
      TRandomGenerator random;
      {
        TParallelHeights heights(rule, ends, N, random, threads, control);
        TParallelHeights::TChunk chunk;
        EXPECT_FALSE(heights.Next(chunk)) << where << ": a chunk finished before the cancel";
        heights.Finish(0);
      }
      const TClock::time_point ended = TClock::now();
      if (canceller.joinable()) canceller.join();
      EXPECT_LE(ended - requested, 100ms) << where;
      EXPECT_EQ(ThreadCountSettledAt(before), before) << where;
      if (byPoll) {
        // The poll comes in time while the caller computes: no gap as long as a cancel may take.
        ASSERT_FALSE(polls.empty()) << where;
        TClock::time_point previous = start;
        for (const TClock::time_point poll : polls) {
          EXPECT_LE(poll - previous, 100ms) << where;
          previous = poll;
        }
      }
    }
  }
}

} // namespace
