#pragma once
// The three fonts of the window. The classic face "MS Sans Serif" is rarely installed, so
// an installed sans face stands in for it at the same pixel heights.

#include <QFont>

QString SansFamily();           // "Liberation Sans" when installed, else "DejaVu Sans"
QFont BaseFont();               // 11 pixels, regular: the window and plain controls
QFont LargeFont();              // 13 pixels, bold: input panel, sum buttons, result letters
QFont IndexFont();              // 11 pixels, bold: index and superscript labels
