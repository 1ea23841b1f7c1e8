#include <algorithm>
#include <cstdint>

#include "approximation/PartitionEnds.h"
#include "platform/Dialogs.h"
#include "plot/ColumnWalk.h"
#include "plot/PassStages.h"
#include "plot/PixelClamp.h"
#include "plot/PlotTexts.h"
#include "plot/RedrawBars.h"
#include "plot/ResultText.h"

namespace {

// Runs the loop over the n subintervals; false when the progress hook cancelled it.
bool DrawBarLoop(const TPass& pass) {
  TTaskState& task = pass.Task;
  TCanvas& canvas = pass.Canvas;
  const std::int64_t n = task.PartCount;
  if (n <= 0) return true;
  const double a = task.IntervalA;
  const long double width = (static_cast<long double>(task.IntervalB) - a) / static_cast<long double>(n);
  const int height = pass.Target.PlotHeight();
  const int columnExtent = std::max(pass.Target.PlotWidth(), pass.Target.ClientWidth());
  const int rowExtent = std::max(height, pass.Target.ClientHeight());
  const int axisRow = ClampPixel(pass.AxisRow, rowExtent);

  canvas.SetBrushColor(SumKindColor(task.SumKind));
  canvas.SetPenColor(clGray);
  double left = a;
  TPartitionEnds ends(a, width);
  TColumnWalk walk(pass.View, a, width >= 0);
  std::int64_t leftColumn = walk.Column();
  std::int64_t countdown = ProgressInterval;
  std::int32_t heightNonNegative = 0;
  // The ends are the running sums of the width, not a + k * width: the bars must meet the
  // sampled ends.
  return ends.ForEach(n, [&](std::int64_t k, double right) {
    if (walk.Leaves(right)) {
      walk.Advance(right);
      const std::int64_t column = walk.Column();
      const double barHeight = pass.Sampler.SubintervalHeight(left, right, heightNonNegative);
      std::int64_t top = RowOf(pass.View, barHeight);
      // Row 0 is the frame and rows from H on lie below the plot.
      if (top < 1) top = 1;
      if (top > height - 1) top = height - 1;
      const int from = ClampPixel(leftColumn, columnExtent);
      const int to = ClampPixel(column, columnExtent);
      const int topRow = static_cast<int>(top);
      canvas.FillRect(from, axisRow, to, topRow);
      if (pass.DrawSeparators) {
        canvas.MoveTo(from, axisRow);
        canvas.LineTo(from, topRow - heightNonNegative);
        canvas.MoveTo(to, axisRow);
        canvas.LineTo(to, topRow - heightNonNegative);
      }
      leftColumn = column;
      left = right;
    } else if (pass.Compute) {
      // Every subinterval counts in the sum, also those too narrow for a bar of their own.
      pass.Sampler.SubintervalHeight(left, right, heightNonNegative);
      left = right;
    }
    if (pass.Compute && --countdown == 0) {
      countdown = ProgressInterval;
      if (pass.Progress && !pass.Progress(k, n)) return false;
    }
    return true;
  });
}

} // namespace

void DrawBars(const TPass& pass) {
  const std::int32_t kind = pass.Task.SumKind;
  if (kind < skUpper || kind > skRandom) return;
  if (pass.Compute && pass.Task.PartCount > LargePartCount && !pass.Dialogs.ConfirmWarning(LargePartCountWarning))
    return;
  if (!pass.Compute) return RedrawBars(pass);
  if (!DrawBarLoop(pass)) {
    // A cancelled computation shows no bars at all, as if it had not started.
    pass.Canvas.SetBrushColor(clWhite);
    pass.Canvas.FillRect(0, 0, pass.Target.PlotWidth(), pass.Target.PlotHeight());
    return;
  }
  // Without subintervals there is no sum to show (the inputs never allow that).
  if (pass.Compute && pass.Task.PartCount > 0) pass.Target.SetResultLine(kind, SumResultText(SumValue(pass.Task)));
}
