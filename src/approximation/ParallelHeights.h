#pragma once
// The heights of all n subintervals of a compute pass, computed in chunks on worker threads
// and handed to the pass's thread in order, so that it adds them up and draws the bars
// exactly as if it had computed them one after another.
//
// The partition's ends are a running sum: the pass's thread walks them a few chunks ahead,
// which inside a run of exact steps is one jump per chunk, and hands each chunk the walk as
// it stands at the chunk's start; whoever computes the chunk writes its ends from there, so
// that they never travel between cores. The pass's thread computes chunks itself while the
// next one it needs is not ready. Workers only read the compiled term and write ends and
// heights: no Qt object, no dialog, no shared state of the pass. The random sum gives each
// chunk the generator jumped ahead to its first draw.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "approximation/PartitionEnds.h"
#include "approximation/Sampler.h"

class TBlockScratch;

// Threads that a compute pass uses, its own included: one per core.
std::int32_t DefaultHeightThreads();

class TParallelHeights {
public:
  // Subintervals per chunk; a chunk is the unit of work and of hand-over.
  static constexpr std::int64_t ChunkSize = 16384;

  // One chunk as the pass's thread receives it: subintervals First + 1 ... First + Count with
  // the ends Ends[0] ... Ends[Count] and the heights Heights[0] ... Heights[Count - 1].
  struct TChunk {
    std::int64_t First = 0;
    std::int64_t Count = 0;
    const double* Ends = nullptr;
    const double* Heights = nullptr;
  };

  // Starts on the n subintervals whose ends ends gives from its current one on, with threads
  // threads counting the caller's (at most one per chunk; below 1 means 1); ends is left
  // past all n of them. random stands where the first draw starts; it is left where the
  // sequential pass would leave it once Finish is called.
  TParallelHeights(const THeightRule& rule, TPartitionEnds& ends, std::int64_t n, TRandomGenerator& random,
                   std::int32_t threads);
  // Stops the workers (after their current chunk) and waits for them.
  ~TParallelHeights();
  TParallelHeights(const TParallelHeights&) = delete;
  TParallelHeights& operator=(const TParallelHeights&) = delete;

  // The next chunk in order, valid until the next call; false after the last one.
  bool Next(TChunk& chunk);
  // Ends the computation after the first done subintervals were used: the generator then
  // stands where the sequential pass leaves it after those, and the workers stop.
  void Finish(std::int64_t done);

private:
  struct TSlot;

  void Work(std::size_t worker);
  // Hands out the chunks up to the ring's capacity, each with the walk at its start.
  void Produce();
  void Compute(std::int64_t chunk, TBlockScratch* scratch);
  void Stop();

  THeightRule FRule;
  std::int64_t FCount;
  std::int64_t FChunks;
  TPartitionEnds& FEnds;           // the walk, at the start of the next chunk to form
  TRandomGenerator& FRandom;
  std::uint32_t FStartSeed;

  std::vector<std::unique_ptr<TSlot>> FSlots;  // chunk c lives in slot c mod FSlots.size()
  std::vector<std::unique_ptr<TBlockScratch>> FScratch;  // one per thread, the caller's first
  std::vector<std::thread> FWorkers;

  std::mutex FLock;
  std::condition_variable FWorkReady;  // ends formed or stop: workers look for a chunk
  std::condition_variable FChunkDone;  // a chunk's heights are in: the pass's thread looks
  std::int64_t FProduced = 0;      // chunks whose ends are formed
  std::int64_t FClaimed = 0;       // chunks taken by some thread
  std::int64_t FConsumed = 0;      // chunks handed out by Next
  bool FHolding = false;           // chunk FConsumed is handed out and in use
  bool FStopping = false;
};
