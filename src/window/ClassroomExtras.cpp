/*
 * Attaches the extras to a form whose result labels and term field already exist.
 */
#include "window/ClassroomExtras.h"

#include "window/KeyboardShortcuts.h"
#include "window/PictureExport.h"
#include "window/ResultLineFit.h"
#include "window/TermLanguage.h"
#include "window/Unit1.h"

void InstallClassroomExtras(TForm1& form) {
  WatchResultLines(*form.Label10, *form.Label11, *form.Label12, *form.Label13);
  form.Edit1->setToolTip(TermFieldToolTip());
  // Created first, because the shortcuts take a reference to it.
  auto* picture = new TPictureExport(form);
  new TKeyboardShortcuts(form, *picture);
}
