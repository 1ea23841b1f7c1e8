#include "window/files/FileWriting.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include "window/files/NativeNameWriting.h"
#include "window/scheduling/DialogTexts.h"

TFileName FileNameOfPath(const QString& path) { return {QFile::encodeName(path), path}; }

TFileName FileNameOfBytes(const QByteArray& bytes) { return {bytes, NameOfNativeBytes(bytes)}; }

QString CannotWriteText(const QString& what, const QString& path, const QString& reason) {
  QString text = QString::fromUtf8(CannotWriteFileText).arg(what, QDir::toNativeSeparators(path));
  if (!reason.isEmpty()) text += QStringLiteral(" (%1)").arg(reason);
  return text;
}

namespace {

// Whether path must be written where it is instead of being replaced: it exists and is no
// regular file, or a link on its way leads through /proc, where it names an open descriptor
// whose file (a shell's redirection, perhaps appending) must keep its identity.
bool WriteInPlace(const QString& path) {
  QFileInfo info(path);
  if (info.exists() && !info.isFile()) return true;
  const QString proc = QStringLiteral("/proc/");
  for (int depth = 0; depth < 64 && info.isSymLink(); ++depth) {
    const QString target = info.symLinkTarget();
    if (info.absoluteFilePath().startsWith(proc) || target.startsWith(proc)) return true;
    info.setFile(target);
  }
  return false;
}

bool WriteDirectly(const QByteArray& bytes, const QString& path, const QString& what, QString& germanError) {
  QFile file(path);
  // Append never truncates: a device or pipe has nothing to cut, and a regular file reached
  // through a descriptor keeps what was written to it before.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
    germanError = CannotWriteText(what, path, QString::fromUtf8(CannotCreateFileText));
    return false;
  }
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    germanError = CannotWriteText(what, path, QString::fromUtf8(WriteFailedText));
    return false;
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    germanError = CannotWriteText(what, path, QString::fromUtf8(WriteFailedText));
    return false;
  }
  return true;
}

} // namespace

bool WriteFileAtomically(const QByteArray& bytes, const QString& path, const QString& what, QString& germanError) {
  germanError.clear();
  if (QFileInfo(path).isDir()) {
    germanError = CannotWriteText(what, path, QString::fromUtf8(TargetIsFolderText));
    return false;
  }
  if (WriteInPlace(path)) return WriteDirectly(bytes, path, what, germanError);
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

bool WriteFileAtomically(const QByteArray& bytes, const TFileName& name, const QString& what, QString& germanError) {
  // Qt names the file by its text: where that gives the same bytes back, Qt writes it.
  if (QFile::encodeName(name.Shown) == name.Native) return WriteFileAtomically(bytes, name.Shown, what, germanError);
  return WriteUnderNativeName(bytes, name, what, germanError);
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return bytes;
}

bool WritePngAtomically(const QImage& image, const QString& path, QString& germanError) {
  return WritePngAtomically(image, FileNameOfPath(path), germanError);
}

bool WritePngAtomically(const QImage& image, const TFileName& name, QString& germanError) {
  const QString what = QString::fromUtf8(PictureWhat);
  const QByteArray png = PngBytes(image);
  if (png.isEmpty()) {
    germanError = CannotWriteText(what, name.Shown, QString::fromUtf8(EmptyPictureText));
    return false;
  }
  return WriteFileAtomically(png, name, what, germanError);
}
