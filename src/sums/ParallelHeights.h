#pragma once
// The heights of all n subintervals of a compute pass, computed in chunks on worker threads
// and handed to the pass's thread in order, so that it adds them up and draws the bars
// exactly as if it had computed them one after another.
// Why this is exact: docs/exactness.md, "Parallel heights".
//
// The partition's ends are a running sum: the pass's thread walks them a few chunks ahead,
// which inside a run of exact steps is one jump per chunk, and hands each chunk the walk as
// it stands at the chunk's start; whoever computes the chunk writes its ends from there, so
// that they never travel between cores. The pass's thread computes chunks itself while the
// next one it needs is not ready. Workers only read the compiled term and write ends and
// heights: no Qt object, no dialog, no shared state of the pass. The random sum gives each
// chunk the generator jumped ahead to its first draw.
//
// Every thread computes a chunk in pieces of about a millisecond and looks at the stop
// request between two pieces, so that a cancel ends the computation at once even where one
// chunk of an expensive term takes seconds. An error of a chunk travels to the pass's thread
// and comes out of Next when that chunk is due, as it would have in the sequential pass.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "sums/BinadeSteps.h"
#include "sums/PartitionEnds.h"
#include "sums/Sampler.h"

class TBlockScratch;

// Threads that a compute pass uses, its own included: one per core the process may use.
std::int32_t DefaultHeightThreads();

// How the caller of a long height computation stops it; every member may stay unset.
struct THeightControl {
  // Raised from any thread, it stops every thread within a piece of its chunk (about a
  // millisecond); Next then gives false.
  const std::atomic<bool>* Cancel = nullptr;
  // Called on the caller's thread, from Next, at least every TParallelHeights::PollInterval
  // while it waits for the next chunk or computes one itself, with the subintervals handed
  // out before it; false stops as Cancel does. A window lets its event loop run here.
  std::function<bool(std::int64_t done)> Poll;
  // Called by whichever thread is about to compute a chunk, with the chunk's number; the
  // program leaves it unset. Tests make a chunk fail through it.
  std::function<void(std::int64_t chunk)> BeforeChunk;
};

class TParallelHeights {
public:
  // Subintervals per chunk; a chunk is the unit of hand-over.
  static constexpr std::int64_t ChunkSize = 16384;
  // The longest the caller's thread goes without a poll (THeightControl) inside Next.
  static constexpr std::chrono::milliseconds PollInterval{20};

  // One chunk as the pass's thread receives it: subintervals First + 1 ... First + Count with
  // the ends Ends[0] ... Ends[Count] and the heights Heights[0] ... Heights[Count - 1]; where
  // steps were asked for and Counted.Counted holds, Groups and Ties are the heights counted in
  // the binade of Counted.Exponent (CountBinadeSteps).
  struct TChunk {
    std::int64_t First = 0;
    std::int64_t Count = 0;
    const double* Ends = nullptr;
    const double* Heights = nullptr;
    const std::int64_t* Groups = nullptr;
    const std::int32_t* Ties = nullptr;
    TBinadeSteps Counted;
  };

  // Starts on the n subintervals whose ends ends gives from its current one on, with threads
  // threads counting the caller's (at most one per chunk; below 1 means 1); ends is left
  // past all n of them. random stands where the first draw starts; it is left where the
  // sequential pass would leave it once Finish is called. With totalFrom, the thread that
  // computes a chunk also counts its heights in steps of the binade that the running total,
  // starting at *totalFrom, is expected in at the chunk's start (from what ExpectTotal told).
  TParallelHeights(const THeightRule& rule, TPartitionEnds& ends, std::int64_t n, TRandomGenerator& random,
                   std::int32_t threads, THeightControl control = {}, std::optional<double> totalFrom = std::nullopt);
  // Stops the workers (within a piece) and waits for them.
  ~TParallelHeights();
  TParallelHeights(const TParallelHeights&) = delete;
  TParallelHeights& operator=(const TParallelHeights&) = delete;

  // The next chunk in order, valid until the next call; false after the last one, or before
  // it once the computation was stopped (Cancel or Poll). What computing the chunk threw
  // comes out here, after the workers have stopped.
  bool Next(TChunk& chunk);
  // Ends the computation after the first done subintervals were used: the generator then
  // stands where the sequential pass leaves it after those, and the workers stop.
  void Finish(std::int64_t done);
  // The running total after the first done subintervals, from which the binades of the
  // chunks still to count are guessed; a wrong guess costs only the steps.
  void ExpectTotal(std::int64_t done, double total);

private:
  struct TSlot;
  // What one computing thread keeps between its chunks: its scratch and the size of its
  // pieces, which follows the time they take.
  struct TThreadState {
    std::unique_ptr<TBlockScratch> Scratch;
    std::int64_t Piece = 0;
  };

  void Work(std::size_t worker);
  // Hands out the chunks up to the ring's capacity, each with the walk at its start.
  void Produce();
  // Computes the chunk piece by piece, or stops within it or fails, and marks it done; on
  // the caller's thread (caller true) it polls between the pieces.
  void Compute(std::int64_t chunk, TThreadState& state, bool caller);
  // The steps of the chunk's heights in the binade its first total is expected in.
  void CountSteps(std::int64_t chunk, TSlot& slot, std::int64_t count);
  bool StopRequested() const;
  // The caller's poll, when it is due; false once the computation is to stop.
  bool PollWhenDue();
  void Stop();

  THeightRule FRule;
  std::int64_t FCount;
  std::int64_t FChunks;
  TPartitionEnds& FEnds;           // the walk, at the start of the next chunk to form
  TRandomGenerator& FRandom;
  std::uint32_t FStartSeed;
  THeightControl FControl;
  bool FCountSteps;
  double FTotalFrom;

  std::vector<std::unique_ptr<TSlot>> FSlots;  // chunk c lives in slot c mod FSlots.size()
  std::vector<TThreadState> FThreads;          // one per thread, the caller's first
  std::vector<std::thread> FWorkers;
  std::chrono::steady_clock::time_point FNextPoll;  // the caller's thread only

  std::mutex FLock;
  std::condition_variable FWorkReady;  // ends formed or stop: workers look for a chunk
  std::condition_variable FChunkDone;  // a chunk is done or given up: the pass's thread looks
  std::atomic<bool> FStop{false};  // raised by Poll or Stop; Cancel counts as well
  std::int64_t FProduced = 0;      // chunks whose ends are formed
  std::int64_t FClaimed = 0;       // chunks taken by some thread
  std::int64_t FConsumed = 0;      // chunks handed out by Next
  bool FHolding = false;           // chunk FConsumed is handed out and in use
  bool FStopping = false;          // Stop was called: workers leave
  std::int64_t FExpectedDone = 0;  // ExpectTotal's last word
  double FExpectedTotal = 0;
};
