#pragma once
// Writing a file without ever leaving a half-written one behind: the bytes go to a temporary
// file in the target's folder, which then replaces the target. The picture and the table are
// saved this way; the German message names what was written and the file.

#include <QByteArray>
#include <QString>

class QImage;

// Writes bytes to path. True on success; false leaves path as it was (no file, or the old file
// untouched), removes the temporary file and sets germanError to the German text for the user,
// which names what was written (what: "Das Bild", "Die Tabelle") and the file.
bool WriteFileAtomically(const QByteArray& bytes, const QString& path, const QString& what, QString& germanError);

// The message that what could not be written to path, with the reason in brackets if given.
QString CannotWriteText(const QString& what, const QString& path, const QString& reason);

// The picture as the bytes of a PNG file; empty for an empty picture.
QByteArray PngBytes(const QImage& image);

// Writes image as PNG to path as WriteFileAtomically writes bytes, what being "Das Bild"; an
// empty picture is refused with its own reason.
bool WritePngAtomically(const QImage& image, const QString& path, QString& germanError);
