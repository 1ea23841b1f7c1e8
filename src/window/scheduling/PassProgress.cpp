#include "window/scheduling/PassProgress.h"

#include <QCoreApplication>

#include <algorithm>

#include "platform/Dialogs.h"
#include "window/scheduling/DialogTexts.h"
#include "window/scheduling/UncoveredAreas.h"

namespace {

constexpr int Steps = 1000;

// A progress dialog that notes where it stood when it closes, by cancel or at the pass's end.
class TProgressDialog final : public QProgressDialog {
public:
  using QProgressDialog::QProgressDialog;

protected:
  void hideEvent(QHideEvent* event) override {
    NoteClosedDialog(*this);
    QProgressDialog::hideEvent(event);
  }
};

} // namespace

TPassProgress::TPassProgress(QWidget* owner, int delayMs, int intervalMs)
    : Owner(owner), DelayMs(delayMs), IntervalMs(intervalMs) {}

TPassProgress::~TPassProgress() { End(); }

void TPassProgress::Begin() {
  End();
  PassClock.start();
}

bool TPassProgress::Report(std::int64_t done, std::int64_t total) {
  if (!PassClock.isValid()) PassClock.start();
  if (PassClock.elapsed() < DelayMs) return true;
  if (FDialog && UpdateClock.isValid() && UpdateClock.elapsed() < IntervalMs) return !FDialog->wasCanceled();

  if (!FDialog) {
    FDialog = new TProgressDialog(QString::fromUtf8(ProgressText), QString::fromUtf8(CancelButtonText), 0, Steps, Owner);
    FDialog->setWindowTitle(QString::fromUtf8(ApplicationTitle));
    // Modal, so that no click reaches the window while the pass lets the event loop run.
    FDialog->setWindowModality(Qt::ApplicationModal);
    FDialog->setMinimumDuration(0);
    FDialog->setAutoClose(false);
    FDialog->setAutoReset(false);
    FDialog->show();
  }
  const int step = total > 0 ? static_cast<int>(static_cast<long double>(done) / total * Steps) : 0;
  FDialog->setValue(std::clamp(step, 0, Steps));
  QCoreApplication::processEvents();
  UpdateClock.start();
  return FDialog && !FDialog->wasCanceled();
}

void TPassProgress::End() {
  // Deleting hides the dialog after its own hideEvent is gone.
  if (FDialog && FDialog->isVisible()) NoteClosedDialog(*FDialog);
  delete FDialog.data();
  PassClock.invalidate();
  UpdateClock.invalidate();
}
