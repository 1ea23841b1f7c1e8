#include "window/PictureFile.h"

#include <QSaveFile>

#include "window/ExtrasTexts.h"

bool WritePngAtomically(const QImage& image, const QString& path, QString& germanError) {
  // QSaveFile writes to a temporary file in the target's folder and renames it on commit;
  // a write into the target itself, as a fallback, is never allowed.
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) {
    germanError = QString::fromUtf8(PictureNotWrittenText).arg(path);
    return false;
  }
  if (!image.save(&file, "PNG")) {
    file.cancelWriting();
    germanError = QString::fromUtf8(PictureNotEncodedText);
    return false;
  }
  if (!file.commit()) {
    germanError = QString::fromUtf8(PictureNotWrittenText).arg(path);
    return false;
  }
  germanError.clear();
  return true;
}
