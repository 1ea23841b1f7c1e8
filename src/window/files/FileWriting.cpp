#include "window/files/FileWriting.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include "window/scheduling/DialogTexts.h"

QString CannotWriteText(const QString& what, const QString& path, const QString& reason) {
  QString text = QString::fromUtf8(CannotWriteFileText).arg(what, QDir::toNativeSeparators(path));
  if (!reason.isEmpty()) text += QStringLiteral(" (%1)").arg(reason);
  return text;
}

bool WriteFileAtomically(const QByteArray& bytes, const QString& path, const QString& what, QString& germanError) {
  germanError.clear();
  if (QFileInfo(path).isDir()) {
    germanError = CannotWriteText(what, path, QString::fromUtf8(TargetIsFolderText));
    return false;
  }
  // QSaveFile writes to a temporary file next to the target and renames it on commit;
  // without commit (or when writing fails) the temporary file is removed again.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    germanError = CannotWriteText(what, path, QString::fromUtf8(CannotCreateFileText));
    return false;
  }
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    germanError = CannotWriteText(what, path, QString::fromUtf8(WriteFailedText));
    return false;
  }
  if (!file.commit()) {
    germanError = CannotWriteText(what, path, QString::fromUtf8(CannotFinishFileText));
    return false;
  }
  return true;
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return bytes;
}

bool WritePngAtomically(const QImage& image, const QString& path, QString& germanError) {
  const QString what = QString::fromUtf8(PictureWhat);
  const QByteArray png = PngBytes(image);
  if (png.isEmpty()) {
    germanError = CannotWriteText(what, path, QString::fromUtf8(EmptyPictureText));
    return false;
  }
  return WriteFileAtomically(png, path, what, germanError);
}
