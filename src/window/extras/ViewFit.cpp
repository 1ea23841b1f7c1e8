#include "window/extras/ViewFit.h"

#include <QMenu>
#include <QShortcut>

#include "sums/Sampler.h"
#include "platform/FloatEnvironment.h"
#include "plot/FitView.h"
#include "window/extras/ExtrasTexts.h"
#include "window/extras/PlotMenu.h"
#include "window/form/Unit1.h"

QKeySequence FitViewKeys() { return QKeySequence(Qt::CTRL | Qt::Key_I); }

void FitViewToTask(TForm1& form) {
  // The fit follows what the fields show: a pass takes edited fields over first.
  if (form.Task.InputsChanged) form.DrawPlot(false);
  EnsureFloatEnvironment();
  // Quietly: a refused term was reported when it was taken over, and gives no values.
  form.ExprEngine1.SetFormulaQuietly(form.Task.Term);
  TSampler sampler(form.ExprEngine1, form.Task, form.Random);
  const std::optional<TViewState> fitted =
      FitView(form.View, form.Task.IntervalA, form.Task.IntervalB, form.Shape1->width(), form.Shape1->height(),
              [&sampler](double x, bool& failed) { return sampler.EvalAt(x, failed); });
  if (fitted) form.View = *fitted;
  form.DrawPlot(false);
}

void OfferFitView(TForm1& form) {
  TPlotMenu::Of(form).AddGroup([&form](TPlotMenu& plotMenu, QMenu& menu) {
    QAction* entry = plotMenu.AddEntry(menu, QString::fromUtf8(FitViewText), [&form] { FitViewToTask(form); });
    // Shown beside the text; the window's own shortcut does the work.
    entry->setShortcut(FitViewKeys());
    entry->setShortcutContext(Qt::WidgetShortcut);
  });
  auto* shortcut = new QShortcut(FitViewKeys(), &form);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, &form, [&form] { form.RunHandler([&form] { FitViewToTask(form); }); });
}
