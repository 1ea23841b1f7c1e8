#pragma once
// The pieces of one drawing pass for tests: the start-up task (4-x^2 on [0; 2], n = 4) on
// the reset view of the design size (plot 665 x 665, client 834 x 665), dialogs answered by
// the scripted fake, drawn on a canvas of the test's choice.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sums/Sampler.h"
#include "sums/TaskState.h"
#include "expression/ExprEngine.h"
#include "plot/DrawPlot.h"
#include "plot/ViewState.h"
#include "support/FakeDialogs.h"

inline constexpr TColor ButtonFace = RgbColor(240, 240, 240);

class TFakePlotTarget final : public TPlotTarget {
public:
  explicit TFakePlotTarget(TCanvas& canvas) : Surface(canvas) {}
  TCanvas& Canvas() override { return Surface; }
  int PlotWidth() override { return Width; }
  int PlotHeight() override { return Height; }
  int ClientWidth() override { return Width + 169; }
  int ClientHeight() override { return Height; }
  TColor WindowColor() override { return ButtonFace; }
  void SetResultLine(std::int32_t kind, const std::string& text) override {
    Lines[kind] = text;
    Writes.push_back(text);
  }

  int Width = 665;
  int Height = 665;
  std::map<std::int32_t, std::string> Lines;  // the captions of the result lines by kind
  std::vector<std::string> Writes;            // every caption written, in order

private:
  TCanvas& Surface;
};

struct TPlotSetup {
  explicit TPlotSetup(TCanvas& canvas) : Target(canvas), Plotter(Engine, Task, View, Random, Target, Dialogs) {
    Engine.Variables() = {"x"};
    Task.Term = "4-x^2";
    Task.IntervalA = 0;
    Task.IntervalB = 2;
    Task.PartCount = 4;
    Task.RedrawOnEnter = true;
    ResetView(View);
  }
  void Task4(const std::string& term, double a, double b, std::int64_t n) {
    Task.Term = term;
    Task.IntervalA = a;
    Task.IntervalB = b;
    Task.PartCount = n;
  }
  // What a sum button does.
  void Sum(TSumKind kind) {
    Task.SumKind = kind;
    Plotter.DrawPlot(true);
  }
  // What a repaint does.
  void Redraw() { Plotter.DrawPlot(false); }

  TFakeDialogs Dialogs;
  TExprEngine Engine{Dialogs};
  TTaskState Task;
  TViewState View;
  TRandomGenerator Random;
  TFakePlotTarget Target;
  TPlotter Plotter;
};
