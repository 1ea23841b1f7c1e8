#pragma once
// Writing a picture as a PNG file without ever leaving a half-written file behind: the
// picture goes to a temporary file in the target's folder, which then replaces the target.

#include <QImage>
#include <QString>

// Writes image as PNG to path. True on success; false leaves path as it was (no file, or the
// old file untouched), removes the temporary file and sets germanError to the German text
// for the user, which names the file.
bool WritePngAtomically(const QImage& image, const QString& path, QString& germanError);
