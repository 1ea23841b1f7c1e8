/*
 * Encodes the image to PNG in memory before any file is touched, so an image that yields no bytes
 * ends in a German error text.
 */
#include "window/extras/PictureFile.h"

#include "window/scheduling/FileWriting.h"

namespace {

const QString PictureWhat = QStringLiteral("Das Bild");

} // namespace

bool WritePngAtomically(const QImage& image, const QString& path, QString& germanError) {
  const QByteArray png = PngBytes(image);
  if (png.isEmpty()) {
    germanError = CannotWriteText(PictureWhat, path, QStringLiteral("Das Bild ist leer."));
    return false;
  }
  return WriteFileAtomically(png, path, PictureWhat, germanError);
}
