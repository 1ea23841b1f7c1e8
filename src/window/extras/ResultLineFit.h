#pragma once
// The value lines of the result panel always show their whole text: a line that does not
// fit between its left edge and the panel's right edge gets a smaller font, step by step,
// and when even the smallest single line is too wide, it is set on two or three lines. A
// line that fits keeps the large font and the label's own painting. The lines can be
// selected with the mouse, copied (context menu "Kopieren", Ctrl+C while a line has the
// focus) and show their full text as tooltip.

#include <QStringList>

class QLabel;
class TConvergenceEntry;
class TForm1;

// Sets the font, size and line breaks of a value label for its current text and left edge.
// The label's text itself is never changed.
void FitResultLine(QLabel& label);

// The lines the label is drawn in: one line (the text itself) when it fits as it is.
QStringList ResultLineRows(const QLabel& label);

// Makes the four value labels selectable and copyable and keeps them fitted when they move;
// their context menu opens the window "Konvergenz" through convergence.
void WatchResultLines(TForm1& form, TConvergenceEntry& convergence);

// The value a copy puts on the clipboard: the selected part, else the number without "= ".
QString ResultLineCopyText(const QLabel& label);
