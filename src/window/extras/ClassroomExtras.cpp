#include "window/extras/ClassroomExtras.h"

#include <QMenu>

#include "window/convergence/ConvergenceEntry.h"
#include "window/convergence/ConvergenceTexts.h"
#include "window/extras/KeyboardShortcuts.h"
#include "window/extras/PictureExport.h"
#include "window/extras/PlotMenu.h"
#include "window/extras/PresentationSize.h"
#include "window/extras/ResultLineFit.h"
#include "window/extras/TermLanguage.h"
#include "window/extras/ViewFit.h"
#include "window/form/Unit1.h"

void InstallClassroomExtras(TForm1& form, TSaveDialogs& saveDialogs) {
  form.ResultLineShown = FitResultLine;
  WatchResultLines(form);
  form.Edit1->setToolTip(TermFieldToolTip());
  InstallConvergenceWindow(form, saveDialogs);
  auto* picture = new TPictureExport(form, saveDialogs);
  TPlotMenu::Of(form).AddGroup([&form](TPlotMenu& plotMenu, QMenu& menu) {
    QAction* entry =
        plotMenu.AddEntry(menu, QString::fromUtf8(OpenConvergenceText), [&form] { ShowConvergenceWindow(form); });
    // Shown beside the text; the window's own shortcut does the work.
    entry->setShortcut(ConvergenceWindowKeys());
    entry->setShortcutContext(Qt::WidgetShortcut);
  });
  OfferFitView(form);
  OfferPresentationSize(form);
  new TKeyboardShortcuts(form, *picture);
}
