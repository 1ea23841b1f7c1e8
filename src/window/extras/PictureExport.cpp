/*
 * Takes a fresh image from PlotPicture for each request and hands it to the clipboard or to the
 * PNG writer. The menu entries call the same public methods as other callers do, so every way in
 * gives the same picture.
 */
#include "window/extras/PictureExport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>

#include "window/extras/ExtrasTexts.h"
#include "window/files/FileWriting.h"
#include "window/extras/PlotMenu.h"
#include "window/form/PlotPicture.h"
#include "window/form/Unit1.h"
#include "window/scheduling/DialogTexts.h"
#include "window/scheduling/HandlerGuard.h"

TPictureExport::TPictureExport(TForm1& form, TSaveDialogs& dialogs)
    : QObject(&form), Form(form), SaveDialogs(dialogs, form.PassScheduler()),
      LastPath(QDir::home().filePath(QString::fromUtf8(DefaultPictureName))) {
  TPlotMenu::Of(form).AddGroup([this](TPlotMenu& plotMenu, QMenu& menu) {
    plotMenu.AddEntry(menu, QString::fromUtf8(CopyPictureText), [this] { CopyPicture(); });
    plotMenu.AddEntry(menu, QString::fromUtf8(SavePictureText), [this] { SavePicture(); });
  });
}

TPictureExport::~TPictureExport() = default;

void TPictureExport::CopyPicture() { QGuiApplication::clipboard()->setImage(PlotPicture(Form)); }

bool TPictureExport::SavePicture() {
  // The picture of the moment of the request, not of a pass that a dialog's wait may run.
  const QImage picture = PlotPicture(Form);
  const TSaveFileType type{QString::fromUtf8(SavePictureCaption), QString::fromUtf8(PngFilterText),
                           QStringLiteral("png")};
  // The writer borrows the local picture by reference, so it has to run before this method
  // returns. LastPath is a member, so it outlasts the single save.
  return SaveThroughDialogs(SaveDialogs, &Form, type, LastPath, [&picture](const QString& path, QString& error) {
    return WritePngAtomically(picture, path, error);
  });
}
