#pragma once
// Steps over the partition points x_k at which a term's value clearly lies above a bound,
// on every core: the points in chunks, each chunk's values a block at a time through the
// program's block evaluation (machine code for arithmetic terms), so that only the few points
// that need a closer look are evaluated one by one. The square-root check runs its argument
// over all n + 1 partition points this way.
//
// The pass's thread forms the chunks in rounds: it walks the ends ahead (one jump per chunk
// inside a run of exact steps) and hands each chunk the walk at its first point; the chunks of
// a round are shared by the threads, and the round is over when all are done. Rounds follow
// the time they take, so that progress reports and a cancel come often however expensive the
// term. Workers only read the compiled term and write their own chunk's result.
// Why the square-root check meets the same first point: docs/exactness.md, "Square-root scan".

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "sums/PartitionEnds.h"

class TBlockScratch;
class TExprProgram;

class TPointScan {
public:
  // Points per chunk, the unit of work.
  static constexpr std::int64_t ChunkSize = 4096;
  // What FirstNotClear gives when the progress hook cancelled the scan.
  static constexpr std::int64_t Cancelled = -1;

  // A point is clear when program gives it a defined value above bound (values rounded to
  // doubles, as EvaluateBlock gives them). threads counts the caller's; below 1 means 1.
  TPointScan(std::shared_ptr<const TExprProgram> program, double bound, std::int32_t threads);
  ~TPointScan();
  TPointScan(const TPointScan&) = delete;
  TPointScan& operator=(const TPointScan&) = delete;

  // From walk.Current() = x_from on: the index of the first of x_from ... x_last that is not
  // clear, with walk left on it; last + 1 when all are clear, with walk left on x_last.
  // After every round progress(points scanned, total) is asked, where total is last + 1 (the
  // points x_0 ... x_last); false from it ends the scan with Cancelled.
  std::int64_t FirstNotClear(TPartitionEnds& walk, std::int64_t from, std::int64_t last,
                             const std::function<bool(std::int64_t done, std::int64_t total)>& progress);

private:
  // The chunk of Count points x_First ... from Start (whose Current() is x_First); Found is the
  // offset of its first point that is not clear, or -1.
  struct TChunk {
    TPartitionEnds Start{0, 0};
    std::int64_t First = 0;
    std::int64_t Count = 0;
    std::int64_t Found = -1;
  };

  void Compute(TChunk& chunk, TBlockScratch& scratch) const;
  // Computes the first count chunks on all threads and returns when every one is done.
  void RunRound(std::size_t count);

  // Shared, so that nothing the workers run is freed while they run it.
  std::shared_ptr<const TExprProgram> FProgram;
  double FBound;
  std::vector<std::unique_ptr<TBlockScratch>> FScratch;  // one per thread, the caller's first
  std::vector<TChunk> FChunks;
};
