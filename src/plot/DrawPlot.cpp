#include "plot/DrawPlot.h"

#include <cstdint>

#include "expression/ExprEngine.h"
#include "platform/FloatEnvironment.h"
#include "plot/PassStages.h"

namespace {

// Subintervals at least 3.5 pixels wide get separator lines.
bool SeparatorsFit(const TTaskState& task, const TViewState& view) {
  if (task.PartCount <= 0) return false;
  long double width = static_cast<long double>(task.IntervalB) - task.IntervalA;
  width = width * view.XPixPerUnit;
  width = width / static_cast<long double>(task.PartCount);
  return Round(width) > 3;
}

} // namespace

TPlotter::TPlotter(TExprEngine& engine, TTaskState& task, TViewState& view, TRandomGenerator& random,
                   TPlotTarget& target, TDialogs& dialogs)
    : Engine(engine), Task(task), View(view), Target(target), Dialogs(dialogs), Sampler(engine, task, random) {}

void TPlotter::TakeOverEditedInputs() {
  if (!Task.InputsChanged || !TakeOverInputs) return;
  // A field taken over here neither resets the sum kind nor starts a pass of its own.
  Task.RedrawOnEnter = false;
  TakeOverInputs();
  EnsureFloatEnvironment(); // the take-over may have shown a message box
  Task.InputsChanged = false;
  Task.RedrawOnEnter = true;
  // The take-over has emptied the result lines: no value is left that random bars must match.
  Replay.Forget();
}

void TPlotter::DrawPlot(bool Compute) {
  // A library may have changed the control words since the last pass, and so may one that
  // runs in a dialog's event loop: each hook that may show a dialog is followed by a check.
  EnsureFloatEnvironment();

  // Stage 1: edited fields first, so the pass draws what the user sees typed.
  TakeOverEditedInputs();
  // Likewise after Enter took a field over, which also resets the kind.
  if (Task.SumKind == skNone) Replay.Forget();

  // Stage 2: the sample count follows the n just taken over.
  Task.SamplesPerPart = SamplesForPartCount(Task.PartCount);

  // Stage 3: a refused square root keeps the previous picture.
  if (Compute && PreCheck) {
    const bool goOn = PreCheck();
    EnsureFloatEnvironment();
    if (!goOn) return;
  }

  // Stage 4. Only a compute pass reports a refused term: a repaint would otherwise show the
  // message again each time its dialog closes; the window reports it when it takes the term.
  if (Compute) {
    Engine.SetFormula(Task.Term);
    EnsureFloatEnvironment();
  } else {
    Engine.SetFormulaQuietly(Task.Term);
  }
  Task.SumTotal = 0;
  TCanvas& canvas = Target.Canvas();
  const int width = Target.PlotWidth();
  const int height = Target.PlotHeight();
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(0, 0, width, height);
  DeriveScales(View, width, height);
  const TPass pass{Task, View, Sampler, Target, canvas, Compute, AxisRowOf(View), SeparatorsFit(Task, View), Progress,
                   Dialogs, HeightThreads, Poll, BeforeHeightChunk, &Replay, PairedSums,
                   &PairedDifferenceShown};
  canvas.SetPenWidth(1);

  DrawBars(pass);   // stage 5
  DrawAxes(pass);   // stage 6
  DrawCurve(pass);  // stage 7

  // Stage 8: the frame, and the window's colour right of the plot area over whatever the
  // stages drew beyond it.
  canvas.SetBrushColor(clBlack);
  canvas.FrameRect(0, 0, Target.PlotWidth(), Target.PlotHeight());
  canvas.SetBrushColor(Target.WindowColor());
  canvas.FillRect(Target.PlotWidth(), 0, Target.ClientWidth(), Target.ClientHeight());
}
