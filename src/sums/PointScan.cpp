#include "sums/PointScan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "expression/ExprProgram.h"
#include "platform/FloatEnvironment.h"

namespace {

// A round grows while it takes less than this and shrinks while it takes more than twice as
// long; short rounds keep the progress dialog moving and its cancel quick.
constexpr std::chrono::milliseconds RoundTarget{20};
// The most chunks of one round: 4M points, a few milliseconds for an arithmetic term.
constexpr std::size_t MaxRoundChunks = 1024;

} // namespace

TPointScan::TPointScan(std::shared_ptr<const TExprProgram> program, double bound, std::int32_t threads)
    : FProgram(std::move(program)), FBound(bound), FChunks(MaxRoundChunks) {
  // Everything a worker needs is allocated here, on the pass's thread, so workers never fail.
  for (std::int32_t i = 0; i < std::max(threads, 1); ++i) FScratch.push_back(std::make_unique<TBlockScratch>(*FProgram));
}

TPointScan::~TPointScan() = default;

void TPointScan::Compute(TChunk& chunk, TBlockScratch& scratch) const {
  double points[TBlockScratch::BlockSize];
  double values[TBlockScratch::BlockSize];
  bool defined[TBlockScratch::BlockSize];
  TPartitionEnds walk = chunk.Start;
  chunk.Found = -1;
  for (std::int64_t done = 0; done < chunk.Count;) {
    const std::int64_t count = std::min(static_cast<std::int64_t>(TBlockScratch::BlockSize), chunk.Count - done);
    if (done == 0) {
      points[0] = walk.Current();
      walk.Fill(points + 1, count - 1);
    } else {
      walk.Fill(points, count);
    }
    FProgram->EvaluateBlock(points, static_cast<std::size_t>(count), values, defined, scratch);
    for (std::int64_t i = 0; i < count; ++i)
      if (!defined[i] || values[i] <= FBound) {
        chunk.Found = done + i;
        return;
      }
    done += count;
  }
}

void TPointScan::RunRound(std::size_t count) {
  std::atomic<std::size_t> next{0};
  auto work = [&](TBlockScratch& scratch) {
    // A new thread need not start with the x87 precision the evaluator computes in, and the
    // caller's event loop may have run a library that changed it since the last round.
    EnsureFloatEnvironment();
    for (std::size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
         i = next.fetch_add(1, std::memory_order_relaxed))
      Compute(FChunks[i], scratch);
  };
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < FScratch.size() && t < count; ++t) {
    try {
      workers.emplace_back([&work, &scratch = *FScratch[t]] { work(scratch); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running and the caller share the round
    }
  }
  work(*FScratch[0]);
  for (std::thread& worker : workers) worker.join();
}

std::int64_t TPointScan::FirstNotClear(TPartitionEnds& walk, std::int64_t from, std::int64_t last,
                                       const std::function<bool(std::int64_t done, std::int64_t total)>& progress) {
  if (from > last) return last + 1;
  TPartitionEnds ahead = walk;  // at the first point of the next chunk to form
  std::int64_t next = from;
  // The first round is one chunk on this thread alone: where points that are not clear come
  // thick (a term undefined in double precision everywhere), each call finds the next one
  // without starting a thread.
  std::size_t roundChunks = 1;
  std::size_t count = 0;
  while (next <= last) {
    for (count = 0; count < roundChunks && next <= last; ++count) {
      TChunk& chunk = FChunks[count];
      chunk.Start = ahead;
      chunk.First = next;
      chunk.Count = std::min(ChunkSize, last + 1 - next);
      ahead.Skip(chunk.Count);
      next += chunk.Count;
    }
    const auto started = std::chrono::steady_clock::now();
    RunRound(count);
    const auto took = std::chrono::steady_clock::now() - started;
    for (std::size_t i = 0; i < count; ++i) {
      const TChunk& chunk = FChunks[i];
      if (chunk.Found < 0) continue;
      walk = chunk.Start;
      walk.Skip(chunk.Found);
      return chunk.First + chunk.Found;
    }
    if (progress && !progress(next, last + 1)) return Cancelled;
    if (took < RoundTarget)
      roundChunks = std::min(2 * roundChunks, MaxRoundChunks);
    else if (took > 2 * RoundTarget && roundChunks > 1)
      roundChunks /= 2;  // the term got dearer, or the machine busier
  }
  const TChunk& lastChunk = FChunks[count - 1];
  walk = lastChunk.Start;
  walk.Skip(lastChunk.Count - 1);
  return last + 1;
}
