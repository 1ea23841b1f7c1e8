// What may interrupt a compute pass whose heights come from several threads: hooks that let
// an event loop run, where a library may change the floating-point control words; a chunk of
// heights that fails on a worker; a cancel while one chunk of an expensive term takes a
// second. The pass must leave bit for bit what it leaves undisturbed, end with the chunk's
// error as a failed pass ends, or end within 100 ms, and leave no thread running.

#include <bit>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PlotFixture.h"
#include "RecordingCanvas.h"
#include "sums/ParallelHeights.h"
#include "platform/FloatEnvironment.h"
#include "support/ExpensiveTerm.h"
#include "support/FailingChunks.h"
#include "support/ThreadCount.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;
constexpr std::int64_t Chunk = TParallelHeights::ChunkSize;

bool SameBits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }

void SetControlWords(std::uint16_t x87, std::uint32_t sse) {
  asm volatile("fnclex\n\tfldcw %0" : : "m"(x87));
  asm volatile("ldmxcsr %0" : : "m"(sse));
}

// What a compute pass leaves behind.
struct TOutcome {
  std::vector<std::string> Calls;
  double SumTotal = 0;
  std::uint32_t Seed = 0;
  std::vector<std::string> Writes;
};

// Each hook that may let an event loop run gets its turn to change the control words: the
// take-over of the inputs, the square-root check, the large-n warning, the progress report,
// the poll while a chunk is slow (a worker or the caller sleeps in chunk 1).
TEST(ParallelPassControl, ControlWordsChangedInAnyHookChangeNoBit) {
  enum class THook { TakeOver, PreCheck, Warning, Progress, Poll };
  const struct {
    THook Hook;
    std::int64_t N;
    const char* What;
  } Hooks[] = {
      {THook::TakeOver, 3 * Chunk + 77, "take-over"},
      {THook::PreCheck, 3 * Chunk + 77, "square-root check"},
      {THook::Warning, 1000001, "large-n warning"},
      {THook::Progress, 3 * Chunk + 77, "progress report"},
      {THook::Poll, 3 * Chunk + 77, "poll"},
  };
  // Each change with a sum whose heights it would alter: the C library's sines at 53 bits,
  // divisions in machine code rounded toward zero, and the larger of two subnormal values,
  // which the SSE unit would take for equal zeros.
  const struct {
    std::uint16_t X87;
    std::uint32_t Sse;
    const char* Term;
    TSumKind Kind;
    const char* What;
  } Changes[] = {
      {0x027F, 0x1F80, "sin(x)/3+x/7", skRandom, "53-bit precision"},
      {0x0F7F, 0x1F80, "x/3+x/7", skRandom, "x87 rounding toward zero"},
      {0x037F, 0x9FC0, "x*1e-310", skUpper, "SSE flush to zero, denormals are zero"},
  };
  for (const auto& h : Hooks) {
    for (const auto& change : Changes) {
      auto run = [&](std::int32_t threads, bool disturbing) {
        TRecordingCanvas canvas;
        TPlotSetup setup(canvas);
        setup.Task4(change.Term, 0, 2, h.N);
        setup.Random.Seed = 777;
        setup.Plotter.HeightThreads = threads;
        bool hooked = false;
        auto disturb = [&] {
          hooked = true;
          if (disturbing) SetControlWords(change.X87, change.Sse);
        };
        switch (h.Hook) {
        case THook::TakeOver:
          setup.Task.InputsChanged = true;
          setup.Plotter.TakeOverInputs = disturb;
          break;
        case THook::PreCheck:
          setup.Plotter.PreCheck = [&] {
            disturb();
            return true;
          };
          break;
        case THook::Warning: setup.Dialogs.WhileOpen = disturb; break;
        case THook::Progress:
          setup.Plotter.Progress = [&](std::int64_t, std::int64_t) {
            disturb();
            return true;
          };
          break;
        case THook::Poll:
          setup.Plotter.BeforeHeightChunk = [](std::int64_t chunk) {
            if (chunk == 1) std::this_thread::sleep_for(2 * TParallelHeights::PollInterval);
          };
          setup.Plotter.Poll = [&](std::int64_t, std::int64_t) {
            disturb();
            return true;
          };
          break;
        }
        setup.Sum(change.Kind);
        EnsureFloatEnvironment();
        EXPECT_TRUE(hooked) << h.What;
        return TOutcome{canvas.Calls, setup.Task.SumTotal, setup.Random.Seed, setup.Target.Writes};
      };
      const TOutcome quiet = run(1, false);
      ASSERT_EQ(quiet.Writes.size(), 1u) << h.What;
      for (const std::int32_t threads : {1, 2, 3}) {
        const TOutcome disturbed = run(threads, true);
        const std::string where = std::string(h.What) + ", " + change.What + ", threads " + std::to_string(threads);
        EXPECT_TRUE(SameBits(disturbed.SumTotal, quiet.SumTotal))
            << where << ": " << disturbed.SumTotal << " vs " << quiet.SumTotal;
        EXPECT_EQ(disturbed.Seed, quiet.Seed) << where;
        EXPECT_EQ(disturbed.Writes, quiet.Writes) << where;
        EXPECT_TRUE(disturbed.Calls == quiet.Calls) << where << ": the picture differs";
      }
    }
  }
}

// A chunk that fails on a worker (on the caller with one thread; FailingChunks.h): the pass
// reports every chunk before it, then ends with that error as the sequential pass would have
// ended in it: no value, the total and the generator as after the chunks before, no thread
// left running.
TEST(ParallelPassControl, AChunkThatFailsOnAWorkerEndsThePassWithItsError) {
  for (const std::int32_t threads : {1, 2, 3}) {
    TRecordingCanvas canvas;
    TPlotSetup setup(canvas);
    setup.Task4("4-x^2", 0, 2, 8 * Chunk + 5);
    setup.Random.Seed = 99;
    setup.Plotter.HeightThreads = threads;
    std::vector<std::int64_t> reports;
    double reportedTotal = 0;
    setup.Plotter.Progress = [&](std::int64_t done, std::int64_t) {
      reports.push_back(done);
      reportedTotal = setup.Task.SumTotal;
      return true;
    };
    TFailingChunks failing(threads);
    setup.Plotter.BeforeHeightChunk = failing.Seam();
    const int before = ThreadCountAtRest();
    try {
      setup.Sum(skRandom);
      ADD_FAILURE() << threads << " threads: no error";
    } catch (const std::runtime_error& error) {
      const std::int64_t due = failing.Due();
      EXPECT_EQ(error.what(), "chunk " + std::to_string(due)) << threads;
      std::vector<std::int64_t> expected;
      for (std::int64_t c = 1; c <= due; ++c) expected.push_back(c * Chunk);
      EXPECT_EQ(reports, expected) << threads;
      EXPECT_TRUE(SameBits(setup.Task.SumTotal, due == 0 ? 0.0 : reportedTotal)) << threads;
      TRandomGenerator after;
      after.Seed = 99;
      after.Skip(static_cast<std::uint64_t>(due * Chunk));
      EXPECT_EQ(setup.Random.Seed, after.Seed) << threads;
    }
    EXPECT_TRUE(setup.Target.Writes.empty()) << threads;
    EXPECT_EQ(ThreadCountSettledAt(before), before) << threads;
  }
}

// One chunk of this term takes at least a second on one thread. The poll cancels 150 ms into
// the pass, long before any chunk is done: the pass is back within 100 ms, axes and curve
// drawn, with no bars, no value and the total and generator as before the first subinterval.
// The plot is narrow, so that the curve drawn after the cancel takes the term at 100 columns
// (a few milliseconds): the time measured is the cancel's.
TEST(ParallelPassControl, ACancelEndsAPassOfAnExpensiveTermWithin100Ms) {
  const std::string term = ExpensiveTerm(std::chrono::nanoseconds(1s) / (2 * Chunk));
  for (const std::int32_t threads : {1, 2}) {
    TRecordingCanvas canvas;
    TPlotSetup setup(canvas);
    setup.Target.Width = 100;
    setup.Task4(term, 0, 2, 1000000);
    setup.Random.Seed = 5;
    setup.Plotter.HeightThreads = threads;
    std::vector<std::int64_t> reports;
    setup.Plotter.Progress = [&](std::int64_t done, std::int64_t) {
      reports.push_back(done);
      return true;
    };
    TClock::time_point start{}, requested{};
    std::int64_t polls = 0;
    setup.Plotter.Poll = [&](std::int64_t, std::int64_t) {
      ++polls;
      if (TClock::now() - start < 150ms) return true;
      requested = TClock::now();
      return false;
    };
    const int before = ThreadCountAtRest();
    start = TClock::now();
    setup.Sum(skRandom);
    const TClock::time_point ended = TClock::now();
    EXPECT_LE(ended - requested, 100ms) << threads;
    EXPECT_GT(polls, 1) << threads;
    EXPECT_TRUE(reports.empty()) << threads << ": a chunk was done before the cancel";
    EXPECT_TRUE(setup.Target.Writes.empty()) << threads;
    EXPECT_EQ(setup.Task.SumTotal, 0) << threads;
    EXPECT_EQ(setup.Random.Seed, 5u) << threads;
    // The plot cleared, the bars wiped, the right margin: no bar in between.
    EXPECT_EQ(canvas.Starting("FillRect(").size(), 3u) << threads;
    EXPECT_FALSE(canvas.Starting("LineTo(").empty()) << threads;  // axes and curve
    EXPECT_EQ(ThreadCountSettledAt(before), before) << threads;
  }
}

} // namespace
