#include "plot/RedrawBars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "sums/PartitionEnds.h"
#include "plot/BarPainter.h"
#include "plot/ColumnWalk.h"
#include "plot/PixelClamp.h"

namespace {

// ColumnOf saturates beyond the 64-bit range.
bool Saturated(std::int64_t column) {
  return column == std::numeric_limits<std::int64_t>::min() || column == std::numeric_limits<std::int64_t>::max();
}

// Distance of the pixel position s*x + M - P of x, in 80 bits as ColumnOf forms it, from the
// nearest half pixel.
long double HalfPixelDistance(const TViewState& view, double x) {
  long double position = static_cast<long double>(view.XPixPerUnit) * x;
  position = position + view.MarginX;
  position = position - static_cast<long double>(std::int64_t{view.XPixPerUnit} * view.XLeft);
  return std::fabs(position - std::floor(position) - 0.5L);
}

// How many of the next count ends lie on another column than the end before them, the first
// compared with column (that of ends.Current()): the number of bars the plain loop would draw
// over them. Inside a run the pixel positions s*x + M - P of the ends step by d = |s * step|,
// computed with an error below eta each: below one pixel per step the changes are the distance
// between the first and the last column, above it every step changes the column (but where it
// stays saturated), and only runs of about one pixel per step near a half pixel go end by end.
// Why the count is exact: docs/exactness.md, "Redraw bars".
std::uint64_t ColumnChanges(const TViewState& view, TPartitionEnds ends, std::int64_t column, std::int64_t count) {
  const long double scale = view.XPixPerUnit;
  const long double offset = std::fabs(static_cast<long double>(view.MarginX)) +
                             std::fabs(static_cast<long double>(std::int64_t{view.XPixPerUnit} * view.XLeft));
  std::uint64_t changes = 0;
  auto take = [&](std::int64_t next) {
    if (next != column) ++changes;
    column = next;
  };
  while (count > 0) {
    const std::int64_t run = std::min(ends.RunLeft(), count);
    if (run == 0) {
      take(ColumnOf(view, ends.Next()));
      --count;
      continue;
    }
    const double last = ends.RunEnd(run);
    const std::int64_t lastColumn = ColumnOf(view, last);
    if (lastColumn != column) {
      const long double magnitude =
          std::fabs(scale) * std::max(std::fabs(static_cast<long double>(ends.Current())), std::fabs(static_cast<long double>(last))) + offset;
      const long double eta = std::ldexp(magnitude, -60);
      const long double d = std::fabs(scale * ends.RunStep());
      const long double slack = 2 * eta + std::ldexp(d, -60);
      if (d + slack < 1) {
        changes += static_cast<std::uint64_t>(std::llabs(lastColumn - column));
      } else if (d - slack > 1) {
        // Every step changes the column, except where it stays saturated at either end.
        std::int64_t stepping = run;
        auto firstWhere = [&](auto reached) {
          std::int64_t low = 0, high = run;  // not reached at low, reached at high
          while (high - low > 1) {
            const std::int64_t middle = low + (high - low) / 2;
            (reached(ColumnOf(view, ends.RunEnd(middle))) ? high : low) = middle;
          }
          return high;
        };
        if (Saturated(column)) stepping -= firstWhere([&](std::int64_t c) { return c != column; }) - 1;
        if (Saturated(lastColumn)) stepping -= run - firstWhere([&](std::int64_t c) { return c == lastColumn; });
        changes += static_cast<std::uint64_t>(stepping);
      } else if (HalfPixelDistance(view, ends.Current()) >
                 run * (std::fabs(d - 1) + std::ldexp(d, -59)) + 8 * eta) {
        // About one pixel per step: the column stays put only where the position meets a half
        // pixel twice in a row; the positions drift from a half pixel by |d - 1| per step, too
        // little to reach one within the run.
        changes += static_cast<std::uint64_t>(run);
      } else {
        std::int64_t previous = column;
        for (std::int64_t j = 1; j <= run; ++j) {
          const std::int64_t next = ColumnOf(view, ends.RunEnd(j));
          if (next != previous) ++changes;
          previous = next;
        }
      }
    }
    column = lastColumn;
    ends.JumpInRun(run);
    count -= run;
  }
  return changes;
}

} // namespace

void RedrawBars(const TPass& pass) {
  TTaskState& task = pass.Task;
  const std::int64_t n = task.PartCount;
  if (n <= 0) return;
  const double a = task.IntervalA;
  const long double width = (static_cast<long double>(task.IntervalB) - a) / static_cast<long double>(n);
  const TBarPainter painter(pass);
  const int columnExtent = painter.ColumnExtent();
  const std::int32_t scale = pass.View.XPixPerUnit;
  // Without a scale every end lies on the column of a: no bar.
  if (scale == 0) return;
  const bool increasing = width >= 0;
  const std::int64_t growth = (scale > 0) == increasing ? 1 : -1;
  // Columns at or beyond a guard show at the guard (ClampPixel): the one behind the walk and
  // the one ahead of it.
  const std::int64_t lowGuard = -PixelGuard, highGuard = std::max(columnExtent, 0) + PixelGuard;
  const std::int64_t behindGuard = growth > 0 ? lowGuard : highGuard;
  const std::int64_t aheadGuard = growth > 0 ? highGuard : lowGuard;
  // Compared by the direction, not by multiplying with growth: a saturated column times -1
  // would overflow.
  auto behind = [&](std::int64_t column) { return growth > 0 ? column <= behindGuard : column >= behindGuard; };
  auto ahead = [&](std::int64_t column) { return growth > 0 ? column >= aheadGuard : column <= aheadGuard; };
  // Empty bars show nothing; only the random draws they would take are taken.
  auto skipEmptyBars = [&](const TPartitionEnds& from, std::int64_t column, std::int64_t count) {
    if (task.SumKind == skRandom && count > 0)
      pass.Sampler.SkipRandomDraws(ColumnChanges(pass.View, from, column, count));
  };

  TPartitionEnds ends(a, width);
  TColumnWalk walk(pass.View, a, increasing);
  double left = a;
  std::int64_t leftColumn = walk.Column();
  std::int64_t remaining = n;
  std::int32_t heightNonNegative = 0;

  if (ahead(leftColumn)) return skipEmptyBars(ends, leftColumn, n);
  if (behind(leftColumn)) {
    // The ends up to the first column inside the guard give empty bars.
    const double inside = walk.FirstBeyond(behindGuard);
    TPartitionEnds after = ends;
    const std::int64_t outside = std::isnan(inside) ? n : after.SkipBefore(inside, increasing, n);
    skipEmptyBars(ends, leftColumn, outside);
    if (outside == n) return;
    const std::int64_t lastColumn = outside > 0 ? ColumnOf(pass.View, after.Current()) : leftColumn;
    if (lastColumn != leftColumn) {
      // The last empty bar ended at the first end on lastColumn: the next bar starts there.
      TPartitionEnds first = ends;
      first.SkipBefore(walk.FirstBeyond(lastColumn - growth), increasing, outside);
      left = first.Next();
      walk.Advance(left);
      leftColumn = walk.Column();
    }
    ends = after;
    remaining -= outside;
  }

  // After a random compute pass of this task, each bar stands on the point that pass drew in
  // the subinterval where the bar ends (RandomReplay.h).
  const TRandomReplay* replay = pass.Replay && pass.Replay->Applies(task) ? pass.Replay : nullptr;
  while (remaining > 0) {
    const double threshold = walk.Threshold();
    if (std::isnan(threshold)) return;  // no later end leaves the column
    remaining -= ends.SkipBefore(threshold, increasing, remaining);
    if (remaining == 0) return;
    const double before = ends.Current();
    const double right = ends.Next();
    --remaining;
    walk.Advance(right);
    const std::int64_t column = walk.Column();
    const double barHeight =
        replay ? pass.Sampler.ReplayedHeightQuietly(before, right, replay->Before(n - remaining), heightNonNegative)
               : pass.Sampler.SubintervalHeightQuietly(left, right, heightNonNegative);
    painter.Paint(leftColumn, column, barHeight, heightNonNegative);
    leftColumn = column;
    left = right;
    if (ahead(column)) return skipEmptyBars(ends, column, remaining);
  }
}
