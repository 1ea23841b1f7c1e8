#pragma once
// Writing a file without ever leaving a half-written one behind: the bytes go to a temporary
// file in the target's folder, which then replaces the target. The picture and the table are
// saved this way; the German message names what was written and the file. A target that is no
// regular file (a device, a pipe, a terminal, /dev/stdout) is never replaced: it is written
// directly, as the user asked for it.

#include <QByteArray>
#include <QString>

class QImage;

// A file's name: the bytes the system knows the file by, and the text messages show of it
// (U+FFFD where the bytes are no UTF-8, which Qt's QString cannot carry).
struct TFileName {
  QByteArray Native;
  QString Shown;
};
// The name of a path as Qt gives it (the save dialogs).
TFileName FileNameOfPath(const QString& path);
// A name as the system gave it (the command line), byte for byte.
TFileName FileNameOfBytes(const QByteArray& bytes);

// Writes bytes to path. True on success; false leaves a regular or missing path as it was (no
// file, or the old file untouched), removes the temporary file and sets germanError to the
// German text for the user, which names what was written (what: "Das Bild", "Die Tabelle") and
// the file. An existing path that is no regular file, or one that stands for an open file
// (/dev/stdout, /proc/self/fd/1), is opened and written in place, appending, never truncated.
bool WriteFileAtomically(const QByteArray& bytes, const QString& path, const QString& what, QString& germanError);
// The same for a name given as bytes: the file written is the one the bytes name, also where
// they are no UTF-8; the message shows the name with U+FFFD.
bool WriteFileAtomically(const QByteArray& bytes, const TFileName& name, const QString& what, QString& germanError);

// The message that what could not be written to path, with the reason in brackets if given.
QString CannotWriteText(const QString& what, const QString& path, const QString& reason);

// The picture as the bytes of a PNG file; empty for an empty picture.
QByteArray PngBytes(const QImage& image);

// Writes image as PNG to path as WriteFileAtomically writes bytes, what being "Das Bild"; an
// empty picture is refused with its own reason.
bool WritePngAtomically(const QImage& image, const QString& path, QString& germanError);
bool WritePngAtomically(const QImage& image, const TFileName& name, QString& germanError);
