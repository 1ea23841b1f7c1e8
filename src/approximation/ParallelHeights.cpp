#include "approximation/ParallelHeights.h"

#include <algorithm>
#include <system_error>

#include "expression/ExprProgram.h"

std::int32_t DefaultHeightThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<std::int32_t>(std::clamp(cores, 1u, 16u));
}

// A chunk's place in the ring: the walk of ends and the generator at its start, its ends
// and its heights.
struct TParallelHeights::TSlot {
  explicit TSlot(std::int64_t size) : Ends(static_cast<std::size_t>(size) + 1), Heights(static_cast<std::size_t>(size)) {}
  TPartitionEnds Walk{0, 0};
  TRandomGenerator Random;
  std::vector<double> Ends;
  std::vector<double> Heights;
  bool Done = false;
};

TParallelHeights::TParallelHeights(const THeightRule& rule, TPartitionEnds& ends, std::int64_t n,
                                   TRandomGenerator& random, std::int32_t threads)
    : FRule(rule), FCount(std::max<std::int64_t>(n, 0)), FChunks((FCount + ChunkSize - 1) / ChunkSize), FEnds(ends),
      FRandom(random), FStartSeed(random.Seed) {
  const std::int64_t used = std::clamp<std::int64_t>(threads, 1, std::max<std::int64_t>(FChunks, 1));
  // Enough chunks in flight that no thread waits for the ends while another one is consumed.
  const std::int64_t slots = std::min<std::int64_t>(FChunks, 2 * used + 2);
  for (std::int64_t i = 0; i < slots; ++i) FSlots.push_back(std::make_unique<TSlot>(std::min(ChunkSize, FCount)));
  // Everything a worker needs is allocated here, on the pass's thread, so workers never fail.
  for (std::int64_t i = 0; i < used; ++i)
    FScratch.push_back(rule.Program ? std::make_unique<TBlockScratch>(*rule.Program) : nullptr);
  Produce();
  for (std::int64_t i = 1; i < used; ++i) {
    try {
      FWorkers.emplace_back(&TParallelHeights::Work, this, static_cast<std::size_t>(i));
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running and the caller share the work
    }
  }
}

TParallelHeights::~TParallelHeights() { Stop(); }

void TParallelHeights::Stop() {
  {
    std::lock_guard<std::mutex> guard(FLock);
    FStopping = true;
  }
  FWorkReady.notify_all();
  for (std::thread& worker : FWorkers)
    if (worker.joinable()) worker.join();
}

void TParallelHeights::Finish(std::int64_t done) {
  Stop();
  // The sequential pass draws once per subinterval, so it leaves the generator done draws on.
  if (FRule.SumKind == skRandom) {
    FRandom.Seed = FStartSeed;
    FRandom.Skip(static_cast<std::uint64_t>(std::clamp<std::int64_t>(done, 0, FCount)));
  }
}

// Only the pass's thread walks the ends, without the lock: the slots it fills lie beyond
// FProduced, where no worker looks, and were handed out and given back before.
void TParallelHeights::Produce() {
  std::int64_t from, to;
  {
    std::lock_guard<std::mutex> guard(FLock);
    from = FProduced;
    to = std::min<std::int64_t>(FChunks, FConsumed + static_cast<std::int64_t>(FSlots.size()));
  }
  if (from >= to) return;
  for (std::int64_t c = from; c < to; ++c) {
    TSlot& slot = *FSlots[static_cast<std::size_t>(c) % FSlots.size()];
    const std::int64_t count = std::min(ChunkSize, FCount - c * ChunkSize);
    slot.Walk = FEnds;
    FEnds.Skip(count);
    slot.Random.Seed = FStartSeed;
    if (FRule.SumKind == skRandom) slot.Random.Skip(static_cast<std::uint64_t>(c * ChunkSize));
    slot.Done = false;
  }
  {
    std::lock_guard<std::mutex> guard(FLock);
    FProduced = to;
  }
  FWorkReady.notify_all();
}

void TParallelHeights::Compute(std::int64_t chunk, TBlockScratch* scratch) {
  TSlot& slot = *FSlots[static_cast<std::size_t>(chunk) % FSlots.size()];
  const std::int64_t count = std::min(ChunkSize, FCount - chunk * ChunkSize);
  TPartitionEnds walk = slot.Walk;
  slot.Ends[0] = walk.Current();
  walk.Fill(slot.Ends.data() + 1, count);
  TRandomGenerator random = slot.Random;
  SubintervalHeights(FRule, slot.Ends.data(), static_cast<std::size_t>(count), slot.Heights.data(), random, scratch);
}

void TParallelHeights::Work(std::size_t worker) {
  std::unique_lock<std::mutex> lock(FLock);
  for (;;) {
    FWorkReady.wait(lock, [this] { return FStopping || FClaimed < FProduced || FClaimed >= FChunks; });
    if (FStopping || FClaimed >= FChunks) return;
    const std::int64_t chunk = FClaimed++;
    lock.unlock();
    Compute(chunk, FScratch[worker].get());
    lock.lock();
    FSlots[static_cast<std::size_t>(chunk) % FSlots.size()]->Done = true;
    FChunkDone.notify_one();
  }
}

bool TParallelHeights::Next(TChunk& chunk) {
  {
    std::lock_guard<std::mutex> guard(FLock);
    if (FHolding) {
      ++FConsumed;
      FHolding = false;
    }
    if (FConsumed >= FChunks) return false;
  }
  Produce();
  std::unique_lock<std::mutex> lock(FLock);
  const std::int64_t wanted = FConsumed;
  TSlot& slot = *FSlots[static_cast<std::size_t>(wanted) % FSlots.size()];
  while (!slot.Done) {
    if (FClaimed < FProduced) {
      // Rather than wait, compute a chunk that no worker has taken yet.
      const std::int64_t own = FClaimed++;
      lock.unlock();
      Compute(own, FScratch[0].get());
      lock.lock();
      FSlots[static_cast<std::size_t>(own) % FSlots.size()]->Done = true;
    } else {
      FChunkDone.wait(lock);
    }
  }
  FHolding = true;
  chunk.First = wanted * ChunkSize;
  chunk.Count = std::min(ChunkSize, FCount - chunk.First);
  chunk.Ends = slot.Ends.data();
  chunk.Heights = slot.Heights.data();
  return true;
}
