#pragma once
// Writing a picture file so that no half-written file is ever left at its path.

#include <QImage>
#include <QString>

// Writes the image as PNG to a temporary file beside path and renames it to path when the
// whole file is written. On failure the path is left as it was (no file, or the old one)
// and germanError holds the message for the user; true on success.
bool WritePngAtomically(const QImage& image, const QString& path, QString& germanError);
