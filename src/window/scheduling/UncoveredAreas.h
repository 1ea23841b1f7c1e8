#pragma once
// Where the program's own dialogs and popups (tooltips, context menus) stood when they
// closed. The window behind shows its latest picture there by itself; counting that
// uncovering as a repaint request would run a pass that takes pending input over, reports a
// wrong field a second time, or replaces the picture that a cancelled pass has left standing.

class QRegion;
class QWidget;

// Notes the screen area of a dialog that is closing.
void NoteClosedDialog(const QWidget& dialog);
// From now on the area of every tooltip and popup menu of the application is noted when it
// hides. Needs the application object; calling it again changes nothing.
void WatchClosingPopups();
// True when the screen region lies wholly in the areas noted since the last forget.
bool UncoveredByClosedDialogs(const QRegion& screenRegion);
// The user acts on the window again: uncovering counts as a repaint request again.
void ForgetClosedDialogs();
