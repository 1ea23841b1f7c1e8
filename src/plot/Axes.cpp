/*
 * Draws the coordinate axes over the plot, each with an arrowhead, a tick per whole unit, number
 * labels and its name. DrawAxes sets the colours once and works out how far pixels may reach, then
 * hands over to one helper per axis; the helpers rely on that canvas state. An axis too close to
 * the plot's edge, or beyond it, is left out on its own, without affecting the other.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "plot/PassStages.h"
#include "plot/PixelClamp.h"

namespace {

std::string DecimalText(std::int64_t value) {
  // The longest 64-bit value, -9223372036854775808, has 20 characters, so the conversion cannot
  // run out of room. to_chars writes no terminator, hence the length comes from its end pointer.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The axis name in 10 points bold; the tick labels go on in 8 points.
void AxisName(TCanvas& canvas, int x, int y, const char* name) {
  canvas.SetFontSize(10);
  canvas.SetFontBold(true);
  canvas.TextOut(x, y, name);
  canvas.SetFontSize(8);
  canvas.SetFontBold(false);
}

void DrawXAxis(const TPass& pass, int width, int columnExtent) {
  TCanvas& canvas = pass.Canvas;
  const TViewState& view = pass.View;
  const int row = pass.AxisRow;
  canvas.MoveTo(2, row);
  canvas.LineTo(width - 2, row);
  canvas.LineTo(width - 14, row - 6);
  canvas.MoveTo(width - 2, row);
  canvas.LineTo(width - 14, row + 6);
  for (std::int64_t k = 0; k <= view.XUnits; ++k) {
    const int column = ClampPixel(view.MarginX + k * view.XPixPerUnit, columnExtent);
    const std::int64_t value = view.XLeft + k;
    canvas.MoveTo(column, row - 4);
    // LineTo leaves out its end point, so the tick covers row - 4 to row + 4, evenly about the
    // axis.
    canvas.LineTo(column, row + 5);
    if (value != 0) {
      const std::string label = DecimalText(value);
      canvas.TextOut(column - canvas.TextWidth(label) / 2, row + 10, label);
    }
  }
  AxisName(canvas, width - 13, row - 23, "x");
}

void DrawYAxis(const TPass& pass, int column, int height, int rowExtent) {
  TCanvas& canvas = pass.Canvas;
  const TViewState& view = pass.View;
  canvas.MoveTo(column, height - 2);
  canvas.LineTo(column, 2);
  canvas.LineTo(column - 6, 16);
  canvas.MoveTo(column, 2);
  canvas.LineTo(column + 6, 16);
  for (std::int64_t k = 0; k <= view.YUnits; ++k) {
    const int row = ClampPixel(view.MarginY + k * view.YPixPerUnit, rowExtent);
    // Rows grow downwards but values upwards, so the value falls with k: with YTop 5, the tick at
    // k = 2 stands for 3.
    const std::int64_t value = view.YTop - k;
    canvas.MoveTo(column - 4, row);
    canvas.LineTo(column + 5, row);
    if (value != 0) {
      const std::string label = DecimalText(value);
      canvas.TextOut(column - canvas.TextWidth(label) - 10, row - canvas.TextHeight(label) / 2, label);
    }
  }
  AxisName(canvas, column + 12, 0, "y");
}

} // namespace

void DrawAxes(const TPass& pass) {
  TCanvas& canvas = pass.Canvas;
  canvas.SetBrushColor(clWhite);
  canvas.SetPenColor(clBlack);
  const int width = pass.Target.PlotWidth();
  const int height = pass.Target.PlotHeight();
  const int columnExtent = std::max(width, pass.Target.ClientWidth());
  const int rowExtent = std::max(height, pass.Target.ClientHeight());
  // The bounds are strict: at a height of 300 the axis is drawn for rows 3 to 297.
  if (2 < pass.AxisRow && pass.AxisRow < height - 2) DrawXAxis(pass, width, columnExtent);
  const std::int32_t axisColumn = AxisColumnOf(pass.View);
  if (2 < axisColumn && axisColumn < width - 2) DrawYAxis(pass, axisColumn, height, rowExtent);
}
