/*
 * Copies text or a picture handed in by the caller to the clipboard, and writes files through
 * SaveThroughDialogs, which gets the file type, the remembered path and a lambda that does the
 * writing. The content comes in as a parameter, so nothing here reads the window's state.
 */
#include "window/convergence/ConvergenceExport.h"

#include <QByteArray>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

#include "window/convergence/ConvergenceTexts.h"
#include "window/scheduling/DialogTexts.h"
#include "window/files/FileWriting.h"

// Both suggestions start in the home directory. They are two separate paths, so a table saved
// elsewhere leaves the name suggested for the picture as it was, and the other way round.
TConvergenceExport::TConvergenceExport(TSaveDialogs& dialogs, TPassScheduler& scheduler, QWidget& parent)
    : Dialogs(dialogs, scheduler), Parent(parent),
      LastTablePath(QDir::home().filePath(QString::fromUtf8(DefaultTableName))),
      LastPicturePath(QDir::home().filePath(QString::fromUtf8(ConvergenceDefaultPictureName))) {}

void TConvergenceExport::CopyTable(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

bool TConvergenceExport::SaveTable(const std::string& csv) {
  const TSaveFileType type{QString::fromUtf8(SaveTableCaption), QString::fromUtf8(CsvFilterText), QStringLiteral("csv")};
  return SaveThroughDialogs(Dialogs, &Parent, type, LastTablePath, [&csv](const QString& path, QString& error) {
    return WriteFileAtomically(QByteArray::fromStdString(csv), path, QString::fromUtf8(TableWhat), error);
  });
}

void TConvergenceExport::CopyPicture(const QImage& picture) { QGuiApplication::clipboard()->setImage(picture); }

bool TConvergenceExport::SavePicture(const QImage& picture) {
  const TSaveFileType type{QString::fromUtf8(SavePictureCaption), QString::fromUtf8(PngFilterText), QStringLiteral("png")};
  return SaveThroughDialogs(Dialogs, &Parent, type, LastPicturePath, [&picture](const QString& path, QString& error) {
    return WritePngAtomically(picture, path, error);
  });
}
