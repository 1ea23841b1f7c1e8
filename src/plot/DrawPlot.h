#pragma once
// The drawing pass: the only routine that draws the plot area. Each call clears and redraws
// the whole area: bars of the chosen sum, axes with their scales, the graph of f, the frame.

#include <cstdint>
#include <functional>
#include <string>

#include "sums/Sampler.h"
#include "sums/TaskState.h"
#include "plot/Canvas.h"
#include "plot/RandomReplay.h"
#include "plot/ViewState.h"

class TDialogs;
class TExprEngine;

// What the pass draws on and writes to; the window implements it, tests fake it.
// Sizes are read afresh wherever the pass uses them.
class TPlotTarget {
public:
  virtual ~TPlotTarget() = default;
  virtual TCanvas& Canvas() = 0;
  virtual int PlotWidth() = 0;     // W, the plot area's width
  virtual int PlotHeight() = 0;    // H
  virtual int ClientWidth() = 0;
  virtual int ClientHeight() = 0;
  virtual TColor WindowColor() = 0;
  // Caption of the result label of a kind (skUpper..skRandom), e.g. "= 6,25".
  virtual void SetResultLine(std::int32_t kind, const std::string& text) = 0;
};

class TPlotter {
public:
  // The large-n warning is shown through dialogs.
  TPlotter(TExprEngine& engine, TTaskState& task, TViewState& view, TRandomGenerator& random,
           TPlotTarget& target, TDialogs& dialogs);

  // Stage 1, take-over of edited inputs (the window plugs it in), called only while
  // Task.InputsChanged is true. The pass owns both flags: RedrawOnEnter is false while the
  // hook runs; afterwards InputsChanged is false and RedrawOnEnter true. Unset: nothing to
  // take over.
  std::function<void()> TakeOverInputs;
  // Stage 3, compute passes only: false ends the pass before anything is drawn.
  std::function<bool()> PreCheck;
  // Called now and then during the bar loop of a compute pass with the subintervals done so
  // far and n; false cancels: no value, the bars drawn so far are wiped, and the pass goes
  // on with axes, curve and frame.
  std::function<bool(std::int64_t done, std::int64_t total)> Progress;
  // Called the same way, on the pass's thread, at least every TParallelHeights::PollInterval
  // while a compute pass waits for heights that take long (Progress may then be seconds
  // apart); false cancels as Progress does, after the subintervals done so far.
  std::function<bool(std::int64_t done, std::int64_t total)> Poll;
  // Threads that compute the heights of a compute pass, the pass's own included; 0: one per
  // core. The result is the same for every count.
  std::int32_t HeightThreads = 0;
  // Called by the thread that computes a chunk of a compute pass's heights, before it does;
  // the program leaves it unset. Tests make a chunk fail through it.
  std::function<void(std::int64_t chunk)> BeforeHeightChunk;

  // One complete pass, stages 1 to 8, and nothing else. Whoever calls it decides when a pass
  // may run: a call from inside a dialog of a running pass would reset the total that pass
  // goes on adding to (the window's TPassScheduler keeps that from happening).
  void DrawPlot(bool Compute);
  // Stage 1 alone, as every pass begins: the edited fields taken over with their messages
  // when Task.InputsChanged is set. The same rule as for DrawPlot decides when it may run.
  void TakeOverEditedInputs();

private:

  TExprEngine& Engine;
  TTaskState& Task;
  TViewState& View;
  TPlotTarget& Target;
  TDialogs& Dialogs;
  TSampler Sampler;
  TRandomReplay Replay;  // the latest random compute pass, for the redraws after it
};
