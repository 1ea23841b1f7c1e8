#include <cstdint>

#include "plot/PassStages.h"

namespace {

// Rows beyond these bounds, however far, only lift the pen.
constexpr std::int64_t CurveRowLimit = 10000;

} // namespace

void DrawCurve(const TPass& pass) {
  TCanvas& canvas = pass.Canvas;
  const TViewState& view = pass.View;
  canvas.SetPenWidth(3);
  const std::int32_t scale = view.XPixPerUnit;
  if (scale <= 0) return;
  const int width = pass.Target.PlotWidth();
  // 1/scale rounded to a double once; each unit starts again at its exact whole number, so
  // the rounding of the step never accumulates beyond one unit.
  const double step = static_cast<double>(1.0L / scale);
  bool penDown = false;
  std::int64_t column = std::int64_t{view.MarginX} - scale;
  const std::int64_t lastUnit = std::int64_t{view.XLeft} + view.XUnits + 2;
  for (std::int64_t unit = std::int64_t{view.XLeft} - 1; unit <= lastUnit; ++unit) {
    double x = static_cast<double>(unit);
    for (std::int32_t i = 0; i < scale; ++i) {
      if (column >= width - 1) return;  // the columns only grow from here
      if (1 < column) {
        bool failed = false;
        const double y = pass.Sampler.EvalAt(x, failed);
        const std::int64_t row = failed ? 0 : RowOf(view, y);
        if (failed || row < -CurveRowLimit || row > CurveRowLimit) {
          penDown = false;
        } else if (penDown) {
          canvas.LineTo(static_cast<int>(column), static_cast<int>(row));
        } else {
          canvas.MoveTo(static_cast<int>(column), static_cast<int>(row));
          penDown = true;
        }
      }
      ++column;
      x = static_cast<double>(x + static_cast<long double>(step));
    }
  }
}
