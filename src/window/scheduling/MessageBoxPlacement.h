#pragma once
// The message boxes with the program's name as caption are wide enough for the whole
// caption in the title bar; the plain message box stands in the middle of the screen.

class QMessageBox;

// The least width at which a window shows its caption in full: the caption in a bold title
// font plus room for the window menu and the title bar's buttons.
int WidthForCaption(const QMessageBox& box);

// Makes the box at least WidthForCaption wide; call after its caption is set.
void FitBoxToCaption(QMessageBox& box);

// Centres the box on its screen whenever it is shown (instead of over its parent window).
void CentreOnScreen(QMessageBox& box);
