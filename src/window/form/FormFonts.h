#pragma once
// The three fonts of the window, in the classic face "MS Sans Serif" or the face that stands in
// for it at the same pixel heights (ClassicFace.h).

#include <QFont>

QString SansFamily();           // "MS Sans Serif" on Windows; "Liberation Sans" or "DejaVu Sans"
QFont BaseFont();               // 11 pixels, regular: the window and plain controls
QFont LargeFont();              // 13 pixels, bold: input panel, sum buttons, result letters
QFont IndexFont();              // 11 pixels, bold: index and superscript labels
