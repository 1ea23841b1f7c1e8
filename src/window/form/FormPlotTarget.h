#pragma once
// What the drawing pass sees of the window: the surface image as canvas, the plot area
// (Shape1's bounds), the client size, the window colour and the result labels.

#include "plot/DrawPlot.h"

class TForm1;

class TFormPlotTarget final : public TPlotTarget {
public:
  TFormPlotTarget(TForm1& form, TCanvas& canvas) : Form(form), Surface(canvas) {}

  TCanvas& Canvas() override;
  int PlotWidth() override;
  int PlotHeight() override;
  int ClientWidth() override;
  int ClientHeight() override;
  TColor WindowColor() override;
  void SetResultLine(std::int32_t kind, const std::string& text) override;

private:
  TForm1& Form;
  TCanvas& Surface;
};

// The window's background colour (the system's button-face colour) as the pass uses it.
TColor FormColor(const TForm1& form);
