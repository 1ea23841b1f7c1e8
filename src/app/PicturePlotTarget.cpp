/*
 * Gives the drawing pass an image to draw on, in the colours of the application's palette, and
 * keeps the value lines the pass writes so that they can be read afterwards.
 */
#include "app/PicturePlotTarget.h"

#include <QGuiApplication>
#include <QPalette>

#include "sums/TaskState.h"
#include "window/form/FormGeometry.h"

namespace {

TColor PaletteColor(QPalette::ColorRole role) {
  const QColor color = QGuiApplication::palette().color(role);
  return RgbColor(color.red(), color.green(), color.blue());
}

} // namespace

TPicturePlotTarget::TPicturePlotTarget(int plotWidth, int plotHeight, double scale)
    : FPlotWidth(plotWidth), FPlotHeight(plotHeight), Surface(plotWidth + RightColumnWidth, plotHeight) {
  // Brings in the scale, which the surface's constructor was not given.
  Surface.Resize(plotWidth + RightColumnWidth, plotHeight, scale);
  Surface.SetFontFamily(TImageCanvas::DefaultFontFamily());
  Surface.SetTextColor(PaletteColor(QPalette::WindowText));
}

int TPicturePlotTarget::ClientWidth() { return FPlotWidth + RightColumnWidth; }

TColor TPicturePlotTarget::WindowColor() { return PaletteColor(QPalette::Window); }

void TPicturePlotTarget::SetResultLine(std::int32_t kind, const std::string& text) {
  if (IsSumKind(kind)) Lines[KindIndex(kind)] = text;
}

const std::string& TPicturePlotTarget::ResultLine(std::int32_t kind) const {
  // Static because a reference to it is returned, for a kind without a line.
  static const std::string none;
  return IsSumKind(kind) ? Lines[KindIndex(kind)] : none;
}

// The rectangle leaves out the right-hand column.
QImage TPicturePlotTarget::Picture() const { return Surface.Image().copy(Surface.DeviceRect(QRect(0, 0, FPlotWidth, FPlotHeight))); }
