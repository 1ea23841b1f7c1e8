#include "app/FirstPaintWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <iostream>
#include <utility>

#include "app/ExitCodes.h"
#include "window/files/FileWriting.h"
#include "window/form/PlotPicture.h"
#include "window/form/Unit1.h"

namespace {

// Quits the event loop once the watched window has been painted for the first time.
class TFirstPaintWatch final : public QObject {
public:
  TFirstPaintWatch(TForm1& form, QString path) : QObject(&form), Form(form), Path(std::move(path)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &Form && event->type() == QEvent::Paint && !Seen) {
      Seen = true;
      // After the paint event has been handled, not inside it.
      QTimer::singleShot(0, this, [this] { QCoreApplication::exit(SavePicture()); });
    }
    return false;
  }

private:
  int SavePicture() const {
    if (Path.isEmpty()) return ecSuccess;
    QString error;
    if (WritePngAtomically(PlotPicture(Form), Path, error)) return ecSuccess;
    std::cerr << error.toStdString() << '\n';
    return ecFailed;
  }

  TForm1& Form;
  QString Path;
  bool Seen = false;
};

} // namespace

void QuitAfterFirstPaint(TForm1& form, const TCommandLine& line) {
  if (!line.QuitAfterFirstPaint) return;
  form.installEventFilter(new TFirstPaintWatch(form, line.FirstPaintPath));
}
