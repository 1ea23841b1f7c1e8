/*
 * Attaches the add-ons to a finished main window in one pass and returns pointers to them. The
 * order of construction follows the references they take: the convergence entry comes first
 * because the result lines, a menu group and the shortcuts use it, the plot menu precedes whatever
 * adds to it, and the shortcuts come last.
 */
#include "window/extras/ClassroomExtras.h"

#include <QMenu>

#include "window/convergence/ConvergenceEntry.h"
#include "window/convergence/ConvergenceTexts.h"
#include "window/extras/HelpWindow.h"
#include "window/extras/KeyboardShortcuts.h"
#include "window/extras/PictureExport.h"
#include "window/extras/PairedSumsView.h"
#include "window/extras/PlotMenu.h"
#include "window/extras/PresentationSize.h"
#include "window/extras/ResultLineFit.h"
#include "window/extras/TermLanguage.h"
#include "window/extras/VectorExport.h"
#include "window/extras/ViewFit.h"
#include "window/form/Unit1.h"

TClassroomExtras InstallClassroomExtras(TForm1& form, TSaveDialogs& saveDialogs) {
  TClassroomExtras extras;
  extras.Convergence = new TConvergenceEntry(form, saveDialogs);
  TConvergenceEntry& convergence = *extras.Convergence;
  form.ResultLineShown = FitResultLine;
  WatchResultLines(form, convergence);
  form.Edit1->setToolTip(TermFieldToolTip());
  extras.PlotMenu = new TPlotMenu(form);
  // The groups of the plot menu in the order they show.
  extras.Picture = new TPictureExport(form, *extras.PlotMenu, saveDialogs);
  extras.PairedSums = new TPairedSumsView(form);
  extras.Vector = new TVectorExport(form, *extras.PlotMenu, *extras.PairedSums, saveDialogs);
  // The captured reference names the entry object itself, not the local struct, so the callback
  // still works after this function has returned.
  extras.PlotMenu->AddGroup([&convergence](TPlotMenu& plotMenu, QMenu& menu) {
    QAction* entry =
        plotMenu.AddEntry(menu, QString::fromUtf8(OpenConvergenceText), [&convergence] { convergence.Show(); });
    // Shown beside the text; the window's own shortcut does the work.
    entry->setShortcut(ConvergenceWindowKeys());
    // With Qt's default window context the same keys would be bound twice and become ambiguous, so
    // neither binding would fire normally.
    entry->setShortcutContext(Qt::WidgetShortcut);
  });
  OfferFitView(form, *extras.PlotMenu);
  extras.PairedSums->AddToMenu(*extras.PlotMenu);
  OfferPresentationSize(form, *extras.PlotMenu);
  extras.Help = new THelpEntry(form);
  extras.Shortcuts = new TKeyboardShortcuts(form, *extras.Picture, *extras.Help, convergence);
  return extras;
}
