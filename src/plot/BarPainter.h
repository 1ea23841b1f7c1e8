#pragma once
// One bar of the sum: filled in the kind's colour from the axis row up to the row of its
// height, between the columns of its two ends, with gray separators at both edges when the
// pass draws them. The compute and the redraw loops both paint through it, so their bars
// cannot drift apart.

#include <algorithm>
#include <cstdint>

#include "plot/PassStages.h"
#include "plot/PixelClamp.h"

class TBarPainter {
public:
  // Sets the canvas's brush to the kind's colour (or the layer's) and its pen to gray.
  explicit TBarPainter(const TPass& pass)
      : Pass(pass), FHeight(pass.Target.PlotHeight()),
        FColumnExtent(std::max(pass.Target.PlotWidth(), pass.Target.ClientWidth())),
        FAxisRow(ClampPixel(pass.AxisRow, std::max(FHeight, pass.Target.ClientHeight()))) {
    pass.Canvas.SetBrushColor(pass.Layer ? pass.Layer->Color : SumKindColor(pass.Task.SumKind));
    pass.Canvas.SetPenColor(clGray);
  }

  // Columns from here on are drawn at the edge (see ClampPixel).
  int ColumnExtent() const { return FColumnExtent; }

  void Paint(std::int64_t leftColumn, std::int64_t column, double barHeight, std::int32_t heightNonNegative) const {
    if (Pass.Layer && Pass.Layer->Negative == (heightNonNegative != 0)) return;
    std::int64_t top = RowOf(Pass.View, barHeight);
    // Row 0 is the frame and rows from H on lie below the plot.
    if (top < 1) top = 1;
    if (top > FHeight - 1) top = FHeight - 1;
    const int from = ClampPixel(leftColumn, FColumnExtent);
    const int to = ClampPixel(column, FColumnExtent);
    const int topRow = static_cast<int>(top);
    TCanvas& canvas = Pass.Canvas;
    canvas.FillRect(from, FAxisRow, to, topRow);
    if (Pass.DrawSeparators) {
      canvas.MoveTo(from, FAxisRow);
      canvas.LineTo(from, topRow - heightNonNegative);
      canvas.MoveTo(to, FAxisRow);
      canvas.LineTo(to, topRow - heightNonNegative);
    }
  }

private:
  const TPass& Pass;
  int FHeight;
  int FColumnExtent;
  int FAxisRow;
};
