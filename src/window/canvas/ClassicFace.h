#pragma once
// The face of the window's text: the classic "MS Sans Serif" where the system has it (Windows),
// else an installed sans face that stands in for it at the same pixel heights.

#include <QString>
#include <QStringList>

// The face among the installed families (QFontDatabase::families()).
QString ClassicFaceFamily(const QStringList& installed);
// The same for this system's families; needs a QGuiApplication.
QString ClassicFaceFamily();

// "Liberation Sans" when installed, else "DejaVu Sans".
QString StandInFaceFamily(const QStringList& installed);
