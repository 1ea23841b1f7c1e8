#include "window/extras/ClassroomExtras.h"

#include "window/convergence/ConvergenceEntry.h"
#include "window/extras/KeyboardShortcuts.h"
#include "window/extras/PictureExport.h"
#include "window/extras/ResultLineFit.h"
#include "window/extras/TermLanguage.h"
#include "window/form/Unit1.h"

void InstallClassroomExtras(TForm1& form, TSaveDialogs& saveDialogs) {
  form.ResultLineShown = FitResultLine;
  WatchResultLines(*form.Label10, *form.Label11, *form.Label12, *form.Label13);
  form.Edit1->setToolTip(TermFieldToolTip());
  InstallConvergenceWindow(form, saveDialogs);
  auto* picture = new TPictureExport(form, saveDialogs);
  new TKeyboardShortcuts(form, *picture);
}
