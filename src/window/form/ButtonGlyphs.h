#pragma once
// The pictures of the thirteen picture buttons and the program icon, drawn by code on a
// transparent ground (the transparent colour of the classic pictures).

#include <QIcon>
#include <QImage>

#include <cstdint>

#include "sums/TaskState.h"

// The picture of a sum button, 32 x 27: one bar of the kind (skUpper..skRandom) under a
// rising curve, grey edges, black base line, a white dot at the sample point.
QImage SumGlyph(TSumKind kind);

// The figures of the navigation buttons: grey with a black outline and a white highlight.
enum class TNavFigure {
  ArrowUp,        // 28 x 27
  ArrowLeft,      // 27 x 28
  ArrowRight,     // 27 x 28
  ArrowDown,      // 28 x 27
  Circle,         // 27 x 28, the reset
  ArrowsOutX,     // 57 x 28, one arrow with heads pointing left and right
  ArrowsInX,      // 57 x 28, two arrows pointing at each other
  ArrowsOutY,     // 28 x 57
  ArrowsInY,      // 28 x 57
};
QImage NavGlyph(TNavFigure figure);

// 16 x 16: a black V-shaped curve, a maroon sigma above its vertex, navy and grey stripes
// beneath it and a yellow mark in the lower right corner.
QImage ProgramIconImage();
QIcon ProgramIcon();
