/*
 * Leads the user from a suggested path to a written file. SaveThroughDialogs has ChooseSavePath
 * alternate between the path dialog and the overwrite question until a path stands, then calls the
 * writer and shows its error text on failure. Both work through the TSaveDialogs interface: the Qt
 * version builds each dialog on the stack and runs it modally, while the waiting version passes
 * each call on inside the scheduler's Wait, so that redraws requested meanwhile are deferred.
 */
#include "window/scheduling/SaveDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "window/scheduling/DialogTexts.h"
#include "window/scheduling/PassScheduler.h"
#include "window/scheduling/UncoveredAreas.h"

QString TQtSaveDialogs::AskSavePath(QWidget* parent, const TSaveFileType& type, const QString& suggested) {
  QFileDialog dialog(parent, type.Caption, QFileInfo(suggested).absolutePath(), type.Filter);
  // Qt's own dialog, so that every label can be German; the overwrite question is ours.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Qt would otherwise ask before exec returns, and ChooseSavePath would then ask a second time.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(type.Suffix);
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

bool TQtSaveDialogs::ConfirmOverwrite(QWidget* parent, const TSaveFileType& type, const QString& path) {
  QMessageBox box(QMessageBox::Question, type.Caption,
                  QString::fromUtf8(OverwriteQuestion).arg(QFileInfo(path).fileName()), QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  QPushButton* yes = box.addButton(QString::fromUtf8(YesButtonText), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QString::fromUtf8(NoButtonText), QMessageBox::NoRole);
  // Enter and Escape both answer "Nein", so replacing a file takes a deliberate "Ja".
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  NoteClosedDialog(box);
  return box.clickedButton() == yes;
}

void TQtSaveDialogs::ShowSaveError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ErrorCaption), text, QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(box.addButton(QString::fromUtf8(OkButtonText), QMessageBox::AcceptRole));
  box.exec();
  NoteClosedDialog(box);
}

QString TWaitingSaveDialogs::AskSavePath(QWidget* parent, const TSaveFileType& type, const QString& suggested) {
  // Wait hands back the dialog's own result; its guard ends the wait on an exception too.
  return Scheduler.Wait([&] { return Dialogs.AskSavePath(parent, type, suggested); });
}

bool TWaitingSaveDialogs::ConfirmOverwrite(QWidget* parent, const TSaveFileType& type, const QString& path) {
  return Scheduler.Wait([&] { return Dialogs.ConfirmOverwrite(parent, type, path); });
}

void TWaitingSaveDialogs::ShowSaveError(QWidget* parent, const QString& text) {
  Scheduler.Wait([&] { Dialogs.ShowSaveError(parent, text); });
}

QString ChooseSavePath(TSaveDialogs& dialogs, QWidget* parent, const TSaveFileType& type, const QString& suggested) {
  QString path = suggested;
  for (;;) {
    // path carries over between rounds: after "Nein" the dialog opens again at the refused name,
    // suffix included.
    path = dialogs.AskSavePath(parent, type, path);
    if (path.isEmpty()) return {};
    // A device or pipe chosen by name is the target itself, suffix or not.
    const QFileInfo chosen(path);
    const bool special = chosen.exists() && !chosen.isFile() && !chosen.isDir();
    // Comes before the existence test, so that the question concerns the file that will be
    // written: with the suffix "png", "bild" becomes "bild.png", while "bild.v2" already has the
    // suffix "v2" and stays as it is.
    if (!special && chosen.suffix().isEmpty()) path += QLatin1Char('.') + type.Suffix;
    if (!QFileInfo::exists(path) || dialogs.ConfirmOverwrite(parent, type, path)) return path;
  }
}

bool SaveThroughDialogs(TSaveDialogs& dialogs, QWidget* parent, const TSaveFileType& type, QString& lastPath,
                        const TFileWriter& write) {
  const QString path = ChooseSavePath(dialogs, parent, type, lastPath);
  if (path.isEmpty()) return false;
  // Stored before writing, so that after a failed save the next one starts at the same path; a
  // cancel leaves lastPath as it was.
  lastPath = path;
  QString error;
  if (!write(path, error)) {
    dialogs.ShowSaveError(parent, error);
    return false;
  }
  return true;
}
