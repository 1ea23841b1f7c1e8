#pragma once
// Writing a file whose name Qt cannot carry (bytes that are no UTF-8), one file per platform:
// on POSIX systems through the system's own calls on the bytes, elsewhere through the name's
// text.

#include <QByteArray>
#include <QString>

#include "window/files/FileWriting.h"

// The text of a name the command line gave as bytes: the system's file-name encoding on POSIX
// systems; UTF-8 on Windows, where the program's arguments come as UTF-8 from the system's UTF-16.
QString NameOfNativeBytes(const QByteArray& bytes);

// What WriteFileAtomically promises, for name.Native as the file's name: a regular or new
// file replaced as a whole through a temporary file beside it, an existing file of another
// kind (or one reached through /proc) written in place; germanError names name.Shown.
bool WriteUnderNativeName(const QByteArray& bytes, const TFileName& name, const QString& what, QString& germanError);
