#include "window/files/NativeNameWriting.h"

QString NameOfNativeBytes(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

// Windows names its files in UTF-16, which the name's text holds: Qt writes it.
bool WriteUnderNativeName(const QByteArray& bytes, const TFileName& name, const QString& what, QString& germanError) {
  return WriteFileAtomically(bytes, name.Shown, what, germanError);
}
