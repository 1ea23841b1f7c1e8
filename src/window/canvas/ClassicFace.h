#pragma once
// The face of the window's text: the classic "MS Sans Serif" where the system has it (Windows),
// an installed sans face at the same pixel heights elsewhere. Needs a QGuiApplication.

#include <QString>

QString ClassicFaceFamily();
