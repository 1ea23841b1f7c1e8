#include "window/convergence/ConvergenceEntry.h"

#include "window/convergence/ConvergenceWindow.h"
#include "window/convergence/PartCountPlayer.h"
#include "window/convergence/SliderStep.h"
#include "window/form/Unit1.h"

namespace {

constexpr const char* EntryName = "ConvergenceEntry";

// What the window needs before it exists: the save dialogs and the sum chosen last.
class TConvergenceEntry final : public QObject {
public:
  TConvergenceEntry(TForm1& form, TSaveDialogs& saveDialogs)
      : QObject(&form), SaveDialogs(saveDialogs), LastSum(new TLastSumChoice(form)) {
    setObjectName(QString::fromLatin1(EntryName));
  }
  TSaveDialogs& SaveDialogs;
  TLastSumChoice* LastSum;  // a child of the form, as this is
};

} // namespace

void InstallConvergenceWindow(TForm1& form, TSaveDialogs& saveDialogs) { new TConvergenceEntry(form, saveDialogs); }

void ShowConvergenceWindow(TForm1& form) {
  // The only child of that name is the entry installed above.
  auto* entry = static_cast<TConvergenceEntry*>(
      form.findChild<QObject*>(QString::fromLatin1(EntryName), Qt::FindDirectChildrenOnly));
  if (!entry) return;
  TConvergenceWindow* window = ConvergenceWindowOf(form);
  if (!window) {
    window = new TConvergenceWindow(form, entry->SaveDialogs, *entry->LastSum);
    new TPartCountPlayer(*window, form);
  }
  window->show();
  window->raise();
  window->activateWindow();
  window->Refresh();
}

TConvergenceWindow* ConvergenceWindowOf(const TForm1& form) {
  return form.findChild<TConvergenceWindow*>(QString::fromLatin1(ConvergenceWindowName), Qt::FindDirectChildrenOnly);
}
