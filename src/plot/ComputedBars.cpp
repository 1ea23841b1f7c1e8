#include <algorithm>
#include <cstdint>
#include <utility>

#include "sums/ParallelHeights.h"
#include "sums/PassTotals.h"
#include "platform/FloatEnvironment.h"
#include "platform/FloatFault.h"
#include "plot/BarPainter.h"
#include "plot/ColumnWalk.h"
#include "plot/PassStages.h"
#include "plot/PixelClamp.h"

// The heights come from worker threads, chunk by chunk in order; everything the pass shows
// or keeps is done here on the pass's thread in the order of k: the running total, the bars,
// the progress report and its cancel, the generator and XValue left behind. A cancel by the
// poll while the heights take long leaves all that as a cancel after the chunks used.
bool DrawComputedBars(const TPass& pass) {
  TTaskState& task = pass.Task;
  const std::int64_t n = task.PartCount;
  if (n <= 0) return true;
  const double a = task.IntervalA;
  const long double width = (static_cast<long double>(task.IntervalB) - a) / static_cast<long double>(n);
  const TBarPainter painter(pass);
  const THeightRule rule = pass.Sampler.Rule();
  TRandomGenerator& random = pass.Sampler.Generator();
  const TRandomGenerator start = random;
  // The ends are the running sums of the width, not a + k * width: the bars must meet the
  // sampled ends.
  THeightControl control;
  if (pass.Poll) control.Poll = [&pass, n](std::int64_t done) { return pass.Poll(done, n); };
  control.BeforeChunk = pass.BeforeHeightChunk;
  TPassTotals heights(rule, a, width, n, random, pass.HeightThreads > 0 ? pass.HeightThreads : DefaultHeightThreads(),
                      task.SumTotal, std::move(control));

  TColumnWalk walk(pass.View, a, width >= 0);
  std::int64_t leftColumn = walk.Column();
  std::int64_t countdown = ProgressInterval;
  double total = task.SumTotal;
  // Where the pass stops (after all n subintervals, or cancelled after k of them): the total,
  // the generator and XValue as the sequential pass leaves them.
  auto stopAt = [&](std::int64_t k, double left, double right) {
    heights.Finish(k);
    task.SumTotal = total;
    if (k == 0) return;  // nothing evaluated yet
    TRandomGenerator beforeLast = start;
    if (rule.SumKind == skRandom) beforeLast.Skip(static_cast<std::uint64_t>(k - 1));
    task.XValue = LastSamplePoint(rule, left, right, beforeLast);
  };
  // The subintervals of the chunks used so far, and the ends of the last one.
  std::int64_t done = 0;
  double lastLeft = a, lastRight = a;
  // A chunk that failed ends the pass with its error, as the sequential pass would have
  // ended in it, after the subintervals used.
  auto next = [&](TPassTotals::TChunk& chunk) {
    try {
      return heights.Next(chunk);
    } catch (...) {
      stopAt(done, lastLeft, lastRight);
      throw;
    }
  };
  // Each chunk comes with its running totals, added up first, all at once, or counted in
  // steps by the thread that computed it.
  TPassTotals::TChunk chunk;
  while (next(chunk)) {
    const std::int64_t added = chunk.Added;
    // Only a few subintervals need more than their addition: where an overflow happens, a
    // bar reaches another column or a progress report is due. The ends only move on in the
    // walking direction, so the next column change is found by bisection.
    const double* const rights = chunk.Ends + 1;
    std::int64_t j = 0;  // the first subinterval of the chunk not handled yet
    while (j < chunk.Count) {
      const std::int64_t nextColumn =
          std::partition_point(rights + j, rights + chunk.Count, [&walk](double end) { return !walk.Leaves(end); }) -
          rights;
      const std::int64_t event = std::min({nextColumn, j + countdown - 1, added, chunk.Count});
      if (event == chunk.Count) {
        countdown -= chunk.Count - j;
        break;
      }
      countdown -= event - j + 1;
      j = event;
      const double right = rights[j];
      if (j == added) {
        // An overflow: the pass ends at this subinterval, its total as before the addition.
        if (j > 0) total = chunk.Total(j - 1);
        stopAt(chunk.First + j + 1, chunk.Ends[j], right);
        RaiseFault(TFaultKind::Overflow);
      }
      total = chunk.Total(j);
      if (walk.Leaves(right)) {
        walk.Advance(right);
        const std::int64_t column = walk.Column();
        const double barHeight = chunk.Heights[j];
        const std::int32_t heightNonNegative = barHeight >= 0 ? 1 : 0;
        painter.Paint(leftColumn, column, barHeight, heightNonNegative);
        leftColumn = column;
      }
      if (countdown == 0) {
        countdown = ProgressInterval;
        const std::int64_t k = chunk.First + j + 1;
        task.SumTotal = total;
        if (pass.Progress) {
          const bool goOn = pass.Progress(k, n);
          // The hook may let an event loop run, where a library may change the control words.
          EnsureFloatEnvironment();
          if (!goOn) {
            stopAt(k, chunk.Ends[j], right);
            return false;
          }
        }
      }
      ++j;
    }
    total = chunk.Total(chunk.Count - 1);
    done = chunk.First + chunk.Count;
    lastLeft = chunk.Ends[chunk.Count - 1];
    lastRight = chunk.Ends[chunk.Count];
    if (done == n) stopAt(n, lastLeft, lastRight);
  }
  if (done < n) {
    // Stopped inside a chunk by the poll: as if cancelled after the subintervals used.
    stopAt(done, lastLeft, lastRight);
    return false;
  }
  return true;
}
