#include <cstdint>

#include "platform/Dialogs.h"
#include "platform/FloatEnvironment.h"
#include "plot/PassStages.h"
#include "plot/PlotTexts.h"
#include "plot/RedrawBars.h"
#include "plot/ResultText.h"

void DrawBars(const TPass& pass) {
  const std::int32_t kind = pass.Task.SumKind;
  if (kind < skUpper || kind > skRandom) return;
  // After a sum of another kind, redraws of random bars draw fresh points. A random pass that
  // is cancelled keeps the record of the one before, whose value the result line still shows.
  if (pass.Compute && kind != skRandom && pass.Replay) pass.Replay->Forget();
  const bool paired = pass.PairedSums && (kind == skUpper || kind == skLower);
  if (!pass.Compute) return paired ? DrawPairedBars(pass) : RedrawBars(pass);
  if (pass.Task.PartCount > LargePartCount) {
    const bool goOn = pass.Dialogs.ConfirmWarning(LargePartCountWarning);
    // The dialog's event loop may have changed the control words the heights need.
    EnsureFloatEnvironment();
    if (!goOn) return;
  }
  if (paired) return DrawPairedBars(pass);
  const TRandomGenerator start = pass.Sampler.Generator();
  if (!DrawComputedBars(pass)) {
    // A cancelled computation shows no bars at all, as if it had not started.
    pass.Canvas.SetBrushColor(clWhite);
    pass.Canvas.FillRect(0, 0, pass.Target.PlotWidth(), pass.Target.PlotHeight());
    return;
  }
  if (kind == skRandom && pass.Replay) pass.Replay->Record(pass.Task, start);
  // Without subintervals there is no sum to show (the inputs never allow that).
  if (pass.Task.PartCount > 0) pass.Target.SetResultLine(kind, SumResultText(SumValue(pass.Task)));
}
