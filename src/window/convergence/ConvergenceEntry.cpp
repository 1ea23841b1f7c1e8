/*
 * Opens the convergence window on demand: Show creates it together with its player when there is
 * none, otherwise reuses both, then brings the window to the front and refreshes it.
 */
#include "window/convergence/ConvergenceEntry.h"

#include "window/convergence/ConvergenceWindow.h"
#include "window/convergence/PartCountPlayer.h"
#include "window/convergence/SliderStep.h"
#include "window/form/Unit1.h"

TConvergenceEntry::TConvergenceEntry(TForm1& form, TSaveDialogs& saveDialogs)
    : QObject(&form), Form(form), SaveDialogs(saveDialogs), LastSum(new TLastSumChoice(form)) {}

void TConvergenceEntry::Show() {
  if (!FWindow) {
    FWindow = new TConvergenceWindow(Form, SaveDialogs, *LastSum);
    // Created after the window, which it takes by reference.
    FPlayer = new TPartCountPlayer(*FWindow, Form);
  }
  FWindow->show();
  FWindow->raise();
  FWindow->activateWindow();
  FWindow->Refresh();
}

TConvergenceWindow* TConvergenceEntry::Window() const { return FWindow; }

TPartCountPlayer* TConvergenceEntry::Player() const { return FPlayer; }
