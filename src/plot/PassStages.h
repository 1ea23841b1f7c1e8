#pragma once
// The drawing stages of one pass, run by TPlotter::DrawPlot in this order after the
// preparation: bars and value (5), axes (6), graph of f (7).

#include <cstdint>
#include <functional>

#include "sums/Sampler.h"
#include "sums/TaskState.h"
#include "platform/Dialogs.h"
#include "plot/Canvas.h"
#include "plot/DrawPlot.h"
#include "plot/RandomReplay.h"
#include "plot/ViewState.h"

// What the stages of one pass share; built by the preparation stage.
struct TPass {
  TTaskState& Task;
  TViewState& View;
  TSampler& Sampler;
  TPlotTarget& Target;
  TCanvas& Canvas;
  bool Compute;
  std::int32_t AxisRow;
  bool DrawSeparators;
  const std::function<bool(std::int64_t done, std::int64_t total)>& Progress;
  TDialogs& Dialogs;  // the large-n warning
  std::int32_t HeightThreads = 0;  // threads of a compute pass's heights; 0: one per core
  // TPlotter::Poll and TPlotter::BeforeHeightChunk; unset: none.
  std::function<bool(std::int64_t done, std::int64_t total)> Poll = {};
  std::function<void(std::int64_t chunk)> BeforeHeightChunk = {};
  TRandomReplay* Replay = nullptr;   // the random points that redraws replay; null: none kept
};

// Compute passes call Progress after every so many subintervals.
inline constexpr std::int64_t ProgressInterval = 16384;

// Stage 5: the bars of Task.SumKind; in a compute pass the large-n warning first and the
// value in the kind's result line at the end. A warning or progress cancel leaves the plot
// area white and the result lines as they were.
void DrawBars(const TPass& pass);
// The bar loop of a compute pass, heights computed on all cores and every bar and the total
// as the sequential loop gives them; false when the progress hook cancelled it.
bool DrawComputedBars(const TPass& pass);
// Stage 6: x- and y-axis with arrow heads, ticks, labels and the names "x" and "y".
void DrawAxes(const TPass& pass);
// Stage 7: the graph of f, one point per pixel column, in a pen 3 pixels wide.
void DrawCurve(const TPass& pass);
