#include "window/extras/PictureExport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>

#include "window/convergence/ConvergenceEntry.h"
#include "window/convergence/ConvergenceTexts.h"
#include "window/extras/ExtrasTexts.h"
#include "window/extras/PictureFile.h"
#include "window/form/PlotPicture.h"
#include "window/form/Unit1.h"
#include "window/scheduling/HandlerGuard.h"

TPictureExport::TPictureExport(TForm1& form, TSaveDialogs& dialogs)
    : QObject(&form), Form(form), SaveDialogs(dialogs, form.PassScheduler()),
      LastPath(QDir::home().filePath(QString::fromUtf8(DefaultPictureName))) {
  Form.installEventFilter(this);
}

TPictureExport::~TPictureExport() = default;

void TPictureExport::CopyPicture() { QGuiApplication::clipboard()->setImage(PlotPicture(Form)); }

bool TPictureExport::SavePicture() {
  // The picture of the moment of the request, not of a pass that a dialog's wait may run.
  const QImage picture = PlotPicture(Form);
  const TSaveFileType type{QString::fromUtf8(SavePictureCaption), QString::fromUtf8(PngFilterText),
                           QStringLiteral("png")};
  const QString path = ChooseSavePath(SaveDialogs, &Form, type, LastPath);
  if (path.isEmpty()) return false;
  LastPath = path;
  QString error;
  if (!WritePngAtomically(picture, path, error)) {
    SaveDialogs.ShowSaveError(&Form, error);
    return false;
  }
  return true;
}

bool TPictureExport::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &Form || event->type() != QEvent::ContextMenu) return false;
  const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
  if (!Form.Shape1->geometry().contains(menuEvent->pos())) return false;
  QMenu menu(&Form);
  QAction* copy = menu.addAction(QString::fromUtf8(CopyPictureText));
  QAction* save = menu.addAction(QString::fromUtf8(SavePictureText));
  QAction* convergence = menu.addAction(QString::fromUtf8(OpenConvergenceText));
  QAction* chosen = menu.exec(menuEvent->globalPos());
  Form.RunHandler([&] {
    if (chosen == copy)
      CopyPicture();
    else if (chosen == save)
      SavePicture();
    else if (chosen == convergence)
      ShowConvergenceWindow(Form);
  });
  return true;
}
