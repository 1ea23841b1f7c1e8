/*
 * Paints upper and lower sum into one picture by running the ordinary bar loops four times on the
 * shared task, which is switched to each layer's kind in turn. Green layers come last because they
 * must cover the maroon of the part both bars share. Afterwards the task gets back the chosen kind
 * and, unless cancelled, that kind's total.
 */
#include "plot/PairedBars.h"

#include <cstdint>
#include <functional>

#include "sums/Sampler.h"
#include "plot/PlotTexts.h"
#include "plot/RedrawBars.h"
#include "plot/ResultText.h"

namespace {

struct TPairedLayer {
  TSumKind Kind;
  TBarLayer Layer;
};

// Upper heights are never below the lower ones: the maroon layers cover both bars, the green
// ones what both share.
constexpr TPairedLayer PairedLayers[] = {
    {skUpper, {clMaroon, false}},
    {skLower, {clMaroon, true}},
    {skLower, {clGreen, false}},
    {skUpper, {clGreen, true}},
};
constexpr std::int64_t LayerCount = sizeof(PairedLayers) / sizeof(PairedLayers[0]);

} // namespace

// Subtracts the unformatted values, so 6.25 and 4.25 give a difference of 2.
std::string PairedDifferenceText(long double upperValue, long double lowerValue) {
  return std::string(PairedDifferencePrefix) + SumResultText(upperValue - lowerValue);
}

void DrawPairedBars(const TPass& pass) {
  TTaskState& task = pass.Task;
  const TSumKind chosen = task.SumKind;
  const std::int64_t n = task.PartCount;
  // The progress of one compute pass over all four layers.
  std::int64_t layersDone = 0;
  // Scales a layer's count to the whole picture: with n = 1000, 500 done in the second layer
  // reports 1500 of 4000. Layer passes hold only a reference to this function, so it must outlive
  // them.
  const std::function<bool(std::int64_t, std::int64_t)> progress =
      [&pass, &layersDone](std::int64_t done, std::int64_t total) {
        return !pass.Progress || pass.Progress(layersDone * total + done, LayerCount * total);
      };
  long double values[skLower + 1] = {};
  double chosenTotal = 0;
  bool cancelled = false;
  for (const TPairedLayer& layer : PairedLayers) {
    TPass layerPass{pass.Task,  pass.View,  pass.Sampler,        pass.Target, pass.Canvas,
                    pass.Compute, pass.AxisRow, pass.DrawSeparators, progress,    pass.Dialogs,
                    pass.HeightThreads, pass.Poll, pass.BeforeHeightChunk, nullptr};
    layerPass.Layer = &layer.Layer;
    task.SumKind = layer.Kind;
    task.SumTotal = 0;
    // An exception must not leave the task on a layer's kind.
    try {
      if (pass.Compute) {
        cancelled = !DrawComputedBars(layerPass);
      } else {
        RedrawBars(layerPass);
      }
    } catch (...) {
      task.SumKind = chosen;
      throw;
    }
    if (cancelled) break;
    // Read before the next layer resets the total; each kind comes up twice and fills the same
    // slot.
    values[layer.Kind] = SumValue(task);
    if (layer.Kind == chosen) chosenTotal = task.SumTotal;
    ++layersDone;
  }
  task.SumKind = chosen;
  if (cancelled) {
    // As for a single sum: a cancelled computation shows no bars at all.
    pass.Canvas.SetBrushColor(clWhite);
    pass.Canvas.FillRect(0, 0, pass.Target.PlotWidth(), pass.Target.PlotHeight());
    return;
  }
  task.SumTotal = chosenTotal;
  // A redraw leaves the result lines untouched.
  if (!pass.Compute || n <= 0) return;
  pass.Target.SetResultLine(skUpper, SumResultText(values[skUpper]));
  pass.Target.SetResultLine(skLower, SumResultText(values[skLower]));
  if (pass.DifferenceShown && *pass.DifferenceShown)
    (*pass.DifferenceShown)(PairedDifferenceText(values[skUpper], values[skLower]));
}
