#include "sums/PassTotals.h"

#include <algorithm>
#include <utility>

#include "sums/TotalAddition.h"

TPassTotals::TPassTotals(const THeightRule& rule, double a, long double width, std::int64_t n,
                         TRandomGenerator& random, std::int32_t threads, double total, THeightControl control)
    : FEnds(a, width), FHeights(rule, FEnds, n, random, threads, std::move(control), total),
      FTotals(static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, TParallelHeights::ChunkSize))),
      FCorrections(FTotals.size()), FTotal(total) {}

bool TPassTotals::Next(TChunk& chunk) {
  TParallelHeights::TChunk heights;
  if (!FHeights.Next(heights)) return false;
  chunk.First = heights.First;
  chunk.Count = heights.Count;
  chunk.Ends = heights.Ends;
  chunk.Heights = heights.Heights;
  if (heights.Groups != nullptr && TotalsFollowSteps(FTotal, heights.Heights, heights.Counted, heights.Groups,
                                                     heights.Ties, FCorrections.data(), chunk.InSteps)) {
    // The worker counted the steps, and the whole chunk stays in the total's binade: nothing
    // to add here, which keeps this thread free for heights.
    chunk.Totals = nullptr;
    chunk.Added = heights.Count;
  } else {
    chunk.Totals = FTotals.data();
    // The running totals of the whole chunk at once: the total stays in a register throughout.
    chunk.Added = AddRunningTotals(FTotal, heights.Heights, heights.Count, FTotals.data());
  }
  if (chunk.Added > 0) FTotal = chunk.Total(chunk.Added - 1);
  FHeights.ExpectTotal(chunk.First + chunk.Added, FTotal);
  return true;
}
