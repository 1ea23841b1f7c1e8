#include "sums/ParallelHeights.h"

#include <algorithm>

#include "expression/ExprProgram.h"
#include "platform/FloatEnvironment.h"
#include "platform/UsableCores.h"

namespace {

using TClock = std::chrono::steady_clock;

// A piece of a chunk takes about a millisecond: long enough that reading the clock costs
// nothing beside a cheap term, short enough that a stop is seen at once.
constexpr TClock::duration LongPiece = std::chrono::microseconds(2000);
constexpr TClock::duration ShortPiece = std::chrono::microseconds(500);
// The first piece of a thread, before it knows what a piece costs: a few hundred points.
constexpr std::int64_t FirstPiece = 64;

} // namespace

std::int32_t DefaultHeightThreads() { return std::clamp(UsableCores(), 1, 16); }

// A chunk's place in the ring: the walk of ends and the generator at its start, its ends
// and its heights, and how its computation ended.
struct TParallelHeights::TSlot {
  TSlot(std::int64_t size, bool countSteps)
      : Ends(static_cast<std::size_t>(size) + 1), Heights(static_cast<std::size_t>(size)),
        Groups(countSteps ? static_cast<std::size_t>(size / TBinadeSteps::GroupSize + 1) : 0),
        Ties(countSteps ? static_cast<std::size_t>(size) : 0) {}
  TPartitionEnds Walk{0, 0};
  TRandomGenerator Random;
  std::vector<double> Ends;
  std::vector<double> Heights;
  std::vector<std::int64_t> Groups;
  std::vector<std::int32_t> Ties;
  TBinadeSteps Counted;       // Counted only where the steps were counted
  bool Done = false;          // computed, given up at a stop, or failed
  bool Complete = false;      // every height is in
  std::exception_ptr Error;   // what computing it threw
};

TParallelHeights::TParallelHeights(const THeightRule& rule, TPartitionEnds& ends, std::int64_t n,
                                   TRandomGenerator& random, std::int32_t threads, THeightControl control,
                                   std::optional<double> totalFrom)
    : FRule(rule), FCount(std::max<std::int64_t>(n, 0)), FChunks((FCount + ChunkSize - 1) / ChunkSize), FEnds(ends),
      FRandom(random), FStartSeed(random.Seed), FControl(std::move(control)), FCountSteps(totalFrom.has_value()),
      FTotalFrom(totalFrom.value_or(0)), FNextPoll(TClock::now() + PollInterval), FExpectedTotal(FTotalFrom) {
  const std::int64_t used = std::clamp<std::int64_t>(threads, 1, std::max<std::int64_t>(FChunks, 1));
  // Enough chunks in flight that no thread waits for the ends while another one is consumed.
  const std::int64_t slots = std::min<std::int64_t>(FChunks, 2 * used + 2);
  // Everything a worker needs is allocated here, on the pass's thread, before the first
  // worker starts: a failed allocation ends the construction with no thread to stop, and
  // workers never allocate.
  FSlots.reserve(static_cast<std::size_t>(slots));
  for (std::int64_t i = 0; i < slots; ++i) FSlots.push_back(std::make_unique<TSlot>(std::min(ChunkSize, FCount), FCountSteps));
  FThreads.resize(static_cast<std::size_t>(used));
  for (TThreadState& state : FThreads) {
    if (rule.Program) state.Scratch = std::make_unique<TBlockScratch>(*rule.Program);
    state.Piece = FirstPiece;
  }
  FWorkers.reserve(static_cast<std::size_t>(used - 1));
  Produce();
  for (std::int64_t i = 1; i < used; ++i) {
    try {
      FWorkers.emplace_back(&TParallelHeights::Work, this, static_cast<std::size_t>(i));
    } catch (...) {
      // No more threads to be had (no resources, or no memory for one more thread's state):
      // the ones running and the caller share the work.
      break;
    }
  }
}

TParallelHeights::~TParallelHeights() { Stop(); }

bool TParallelHeights::StopRequested() const {
  return FStop.load(std::memory_order_relaxed) ||
         (FControl.Cancel != nullptr && FControl.Cancel->load(std::memory_order_relaxed));
}

void TParallelHeights::Stop() {
  FStop.store(true, std::memory_order_relaxed);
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
    slot.Complete = false;
    slot.Counted = {};
    slot.Error = nullptr;
  }
  {
    std::lock_guard<std::mutex> guard(FLock);
    FProduced = to;
  }
  FWorkReady.notify_all();
}

bool TParallelHeights::PollWhenDue() {
  if (!FControl.Poll) return true;
  if (TClock::now() < FNextPoll) return true;
  // FConsumed changes on this thread only.
  const bool go = FControl.Poll(std::min(FConsumed * ChunkSize, FCount));
  // The poll may let an event loop run, where a library may change the control words.
  EnsureFloatEnvironment();
  FNextPoll = TClock::now() + PollInterval;
  if (!go) FStop.store(true, std::memory_order_relaxed);
  return go;
}

void TParallelHeights::Compute(std::int64_t chunk, TThreadState& state, bool caller) {
  TSlot& slot = *FSlots[static_cast<std::size_t>(chunk) % FSlots.size()];
  const std::int64_t count = std::min(ChunkSize, FCount - chunk * ChunkSize);
  std::exception_ptr error;
  // Ends inside one run of a non-zero step step exactly and are not 0: the heights need not
  // test their second points.
  bool endsOfOneRun = false;
  try {
    if (FControl.BeforeChunk) FControl.BeforeChunk(chunk);
    TPartitionEnds walk = slot.Walk;
    slot.Ends[0] = walk.Current();
    endsOfOneRun = walk.RunLeft() >= count && walk.RunStep() != 0;
    walk.Fill(slot.Ends.data() + 1, count);
  } catch (...) {
    error = std::current_exception();
  }
  TRandomGenerator random = slot.Random;
  std::int64_t from = 0;
  TClock::time_point start = TClock::now();
  while (!error && from < count) {
    // What the caller's poll throws leaves from here, past the chunk: it ends the pass now.
    if (StopRequested() || (caller && !PollWhenDue())) break;
    const std::int64_t part = std::min(state.Piece, count - from);
    try {
      SubintervalHeights(FRule, slot.Ends.data() + from, static_cast<std::size_t>(part), slot.Heights.data() + from,
                         random, state.Scratch.get(), endsOfOneRun);
    } catch (...) {
      error = std::current_exception();
      break;
    }
    from += part;
    const TClock::time_point end = TClock::now();
    if (end - start > LongPiece && state.Piece > 1)
      state.Piece /= 2;
    else if (end - start < ShortPiece && part == state.Piece)
      state.Piece = std::min(2 * state.Piece, ChunkSize);
    start = end;
  }
  if (!error && from == count && FCountSteps) CountSteps(chunk, slot, count);
  {
    std::lock_guard<std::mutex> guard(FLock);
    slot.Done = true;
    slot.Complete = !error && from == count;
    slot.Error = error;
  }
  FChunkDone.notify_one();
}

void TParallelHeights::ExpectTotal(std::int64_t done, double total) {
  std::lock_guard<std::mutex> guard(FLock);
  FExpectedDone = done;
  FExpectedTotal = total;
}

void TParallelHeights::CountSteps(std::int64_t chunk, TSlot& slot, std::int64_t count) {
  std::int64_t done;
  double total;
  {
    std::lock_guard<std::mutex> guard(FLock);
    done = FExpectedDone;
    total = FExpectedTotal;
  }
  // The total at the chunk's start, extrapolated with the mean height so far, or before any
  // total is known with the mean of this chunk's heights.
  const std::int64_t first = chunk * ChunkSize;
  double mean;
  if (done > 0) {
    mean = (total - FTotalFrom) / static_cast<double>(done);
  } else {
    double sum = 0;
    for (std::int64_t k = 0; k < count; ++k) sum += slot.Heights[static_cast<std::size_t>(k)];
    mean = sum / static_cast<double>(count);
  }
  std::int32_t exponent;
  if (!BinadeOf(total + mean * static_cast<double>(first - done), exponent)) return;
  slot.Counted = CountBinadeSteps(slot.Heights.data(), count, exponent, slot.Groups.data(), slot.Ties.data());
}

void TParallelHeights::Work(std::size_t worker) {
  // A thread starts with the control words of the thread that made it; the heights need the
  // evaluator's.
  EnsureFloatEnvironment();
  TThreadState& state = FThreads[worker];
  std::unique_lock<std::mutex> lock(FLock);
  for (;;) {
    FWorkReady.wait(lock, [this] { return FStopping || FClaimed < FProduced || FClaimed >= FChunks; });
    if (FStopping || FClaimed >= FChunks || StopRequested()) return;
    const std::int64_t chunk = FClaimed++;
    lock.unlock();
    Compute(chunk, state, false);
    lock.lock();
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
  if (StopRequested()) return false;
  Produce();
  std::unique_lock<std::mutex> lock(FLock);
  const std::int64_t wanted = FConsumed;
  TSlot& slot = *FSlots[static_cast<std::size_t>(wanted) % FSlots.size()];
  while (!slot.Done) {
    if (StopRequested()) return false;
    if (FClaimed < FProduced) {
      // Rather than wait, compute a chunk that no worker has taken yet.
      const std::int64_t own = FClaimed++;
      lock.unlock();
      Compute(own, FThreads[0], true);
      lock.lock();
    } else if (!FControl.Poll) {
      FChunkDone.wait(lock);
    } else if (FChunkDone.wait_until(lock, FNextPoll) == std::cv_status::timeout) {
      lock.unlock();
      PollWhenDue();
      lock.lock();
    }
  }
  if (slot.Error) {
    const std::exception_ptr error = slot.Error;
    lock.unlock();
    Stop();
    std::rethrow_exception(error);
  }
  if (!slot.Complete) return false;  // given up at a stop
  FHolding = true;
  chunk.First = wanted * ChunkSize;
  chunk.Count = std::min(ChunkSize, FCount - chunk.First);
  chunk.Ends = slot.Ends.data();
  chunk.Heights = slot.Heights.data();
  chunk.Groups = FCountSteps ? slot.Groups.data() : nullptr;
  chunk.Ties = FCountSteps ? slot.Ties.data() : nullptr;
  chunk.Counted = slot.Counted;
  return true;
}
