#pragma once
// What the drawing pass of the picture run draws on: an image canvas of the plot area with
// the window's right-hand column beside it, at the picture's scale, in the colours and the
// face of the main window, and the value lines the pass writes.

#include <QImage>

#include <array>
#include <cstdint>
#include <string>

#include "plot/DrawPlot.h"
#include "window/canvas/ScaledCanvas.h"

class TPicturePlotTarget final : public TPlotTarget {
public:
  // A plot area of plotWidth x plotHeight pixels drawn at scale (PictureScale.h).
  TPicturePlotTarget(int plotWidth, int plotHeight, double scale);

  TCanvas& Canvas() override { return Surface; }
  int PlotWidth() override { return FPlotWidth; }
  int PlotHeight() override { return FPlotHeight; }
  int ClientWidth() override;
  int ClientHeight() override { return FPlotHeight; }
  TColor WindowColor() override;
  void SetResultLine(std::int32_t kind, const std::string& text) override;

  // The caption of a kind's value line (skUpper..skRandom) as the last pass wrote it.
  const std::string& ResultLine(std::int32_t kind) const;
  // The plot area's pixels at the picture's scale, as the window's plot picture holds them.
  QImage Picture() const;

private:
  int FPlotWidth;
  int FPlotHeight;
  TScaledCanvas Surface;
  std::array<std::string, 4> Lines;
};
