#include "window/extras/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString CannotWriteText(const QString& path, const QString& reason) {
  QString text = QStringLiteral("Das Bild konnte nicht in die Datei „%1“ geschrieben werden.")
                     .arg(QDir::toNativeSeparators(path));
  if (!reason.isEmpty()) text += QStringLiteral(" (%1)").arg(reason);
  return text;
}

} // namespace

bool WritePngAtomically(const QImage& image, const QString& path, QString& germanError) {
  germanError.clear();
  if (image.isNull()) {
    germanError = CannotWriteText(path, QStringLiteral("Das Bild ist leer."));
    return false;
  }
  if (QFileInfo(path).isDir()) {
    germanError = CannotWriteText(path, QStringLiteral("Das ist ein Ordner."));
    return false;
  }
  // QSaveFile writes to a temporary file next to the target and renames it on commit;
  // without commit (or when writing fails) the temporary file is removed again.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    germanError = CannotWriteText(path, QStringLiteral("Die Datei lässt sich nicht anlegen."));
    return false;
  }
  if (!image.save(&file, "PNG")) {
    file.cancelWriting();
    germanError = CannotWriteText(path, QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten."));
    return false;
  }
  if (!file.commit()) {
    germanError = CannotWriteText(path, QStringLiteral("Die Datei lässt sich nicht fertigstellen."));
    return false;
  }
  return true;
}
