#pragma once
// What the pass benchmarks draw on: a canvas that draws nothing, a plot target of the start
// window's size, dialogs that answer the large-n warning with "OK", and the whole set-up of
// a compute pass of the upper sum.

#include <cstdint>
#include <string>

#include "sums/Sampler.h"
#include "sums/TaskState.h"
#include "expression/ExprEngine.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "plot/Canvas.h"
#include "plot/DrawPlot.h"
#include "plot/ViewState.h"

// Draws nothing: the pass's own cost without any pixels.
class TNullCanvas final : public TCanvas {
public:
  void SetPenColor(TColor) override {}
  void SetPenWidth(int) override {}
  void SetBrushColor(TColor) override {}
  void SetFontSize(int) override {}
  void SetFontBold(bool) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void FillRect(int, int, int, int) override {}
  void FrameRect(int, int, int, int) override {}
  void TextOut(int, int, const std::string&) override {}
  int TextWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
  int TextHeight(const std::string&) override { return 13; }
};

// The start window's plot area (665 x 665 of a client 834 wide) on the given canvas.
class TBenchTarget final : public TPlotTarget {
public:
  explicit TBenchTarget(TCanvas& canvas) : Surface(canvas) {}
  TCanvas& Canvas() override { return Surface; }
  int PlotWidth() override { return 665; }
  int PlotHeight() override { return 665; }
  int ClientWidth() override { return 834; }
  int ClientHeight() override { return 665; }
  TColor WindowColor() override { return RgbColor(240, 240, 240); }
  void SetResultLine(std::int32_t, const std::string& text) override { Result = text; }
  std::string Result;

private:
  TCanvas& Surface;
};

// Answers the large-n warning with "OK".
class TGoAheadDialogs final : public TDialogs {
public:
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
  bool ConfirmWarning(const std::string&) override { return true; }
  void ShowGeneralError(const std::string&) override {}
};

// A window's worth of state for compute passes of the upper sum of term on [a; b] with n
// subintervals, the heights on the given number of threads (0: one per core).
struct TPassSetup {
  TPassSetup(const char* term, double a, double b, std::int64_t n, std::int32_t threads)
      : Target(Canvas), Plotter(Engine, Task, View, Random, Target, Dialogs) {
    Engine.Variables() = {"x"};
    Task.Term = term;
    Task.IntervalA = a;
    Task.IntervalB = b;
    Task.PartCount = n;
    Task.SumKind = skUpper;
    ResetView(View);
    Plotter.HeightThreads = threads;
  }
  TGoAheadDialogs Dialogs;
  TExprEngine Engine{Dialogs};
  TTaskState Task;
  TViewState View;
  TRandomGenerator Random;
  TNullCanvas Canvas;
  TBenchTarget Target;
  TPlotter Plotter;
};
