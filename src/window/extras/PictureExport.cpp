#include "window/extras/PictureExport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "window/extras/ExtrasTexts.h"
#include "window/extras/PictureFile.h"
#include "window/extras/PlotMenu.h"
#include "window/form/FormTexts.h"
#include "window/form/Unit1.h"
#include "window/scheduling/DialogTexts.h"
#include "window/scheduling/HandlerGuard.h"
#include "window/scheduling/UncoveredAreas.h"

QString TQtPictureSaveDialogs::AskSavePath(QWidget* parent, const QString& suggested) {
  QFileDialog dialog(parent, QString::fromUtf8(SavePictureCaption), QFileInfo(suggested).absolutePath(),
                     QString::fromUtf8(PngFilterText));
  // Qt's own dialog, so that every label can be German; the overwrite question is ours.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("png"));
  dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8(LookInLabelText));
  dialog.setLabelText(QFileDialog::FileName, QString::fromUtf8(FileNameLabelText));
  dialog.setLabelText(QFileDialog::FileType, QString::fromUtf8(FileTypeLabelText));
  dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(SaveButtonText));
  dialog.setLabelText(QFileDialog::Reject, QString::fromUtf8(CancelButtonText));
  dialog.selectFile(QFileInfo(suggested).fileName());
  const bool accepted = dialog.exec() == QDialog::Accepted;
  NoteClosedDialog(dialog);
  if (!accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

bool TQtPictureSaveDialogs::ConfirmOverwrite(QWidget* parent, const QString& path) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(OverwriteCaption),
                  QString::fromUtf8(OverwriteQuestion).arg(QFileInfo(path).fileName()), QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  QPushButton* yes = box.addButton(QString::fromUtf8(YesButtonText), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QString::fromUtf8(NoButtonText), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  NoteClosedDialog(box);
  return box.clickedButton() == yes;
}

void TQtPictureSaveDialogs::ShowSaveError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ErrorCaption), text, QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(box.addButton(QString::fromUtf8(OkButtonText), QMessageBox::AcceptRole));
  box.exec();
  NoteClosedDialog(box);
}

TPictureExport::TPictureExport(TForm1& form)
    : QObject(&form), Form(form), SaveDialogs(&QtDialogs),
      LastPath(QDir::home().filePath(QString::fromUtf8(DefaultPictureName))) {
  TPlotMenu::Of(form).AddGroup([this](TPlotMenu& plotMenu, QMenu& menu) {
    plotMenu.AddEntry(menu, QString::fromUtf8(CopyPictureText), [this] { CopyPicture(); });
    plotMenu.AddEntry(menu, QString::fromUtf8(SavePictureText), [this] { SavePicture(); });
  });
}

TPictureExport::~TPictureExport() = default;

QImage TPictureExport::PlotPicture() const {
  return Form.SurfaceImage().copy(Form.SurfaceRect(Form.Shape1->geometry()));
}

void TPictureExport::CopyPicture() { QGuiApplication::clipboard()->setImage(PlotPicture()); }

bool TPictureExport::SavePicture() {
  // The picture of the moment of the request, not of a pass that a dialog's wait may run.
  const QImage picture = PlotPicture();
  QString path = LastPath;
  for (;;) {
    path = SaveDialogs->AskSavePath(&Form, path);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
    if (!QFileInfo::exists(path) || SaveDialogs->ConfirmOverwrite(&Form, path)) break;
  }
  LastPath = path;
  QString error;
  if (!WritePngAtomically(picture, path, error)) {
    SaveDialogs->ShowSaveError(&Form, error);
    return false;
  }
  return true;
}

void TPictureExport::SetSaveDialogs(TPictureSaveDialogs* dialogs) { SaveDialogs = dialogs ? dialogs : &QtDialogs; }
