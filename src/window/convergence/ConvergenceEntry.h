#pragma once
// How the main window reaches its window "Konvergenz": installed with the classroom extras,
// opened from the plot's and the result lines' context menus and by its shortcut.

class QString;
class TConvergenceWindow;
class TForm1;
class TSaveDialogs;

// From now on the form remembers the sum button pressed last (the slider repeats it) and can
// open its window "Konvergenz", whose saving asks through saveDialogs (which must outlive the
// form). Nothing of the form changes.
void InstallConvergenceWindow(TForm1& form, TSaveDialogs& saveDialogs);

// From inside a handler of the form: shows the form's window "Konvergenz" (made on the first
// call), raised and active, for the task in the four fields, which it takes over as a sum
// button does. Does nothing when the window was never installed.
void ShowConvergenceWindow(TForm1& form);

// The form's window "Konvergenz", or nullptr when it has never been opened.
TConvergenceWindow* ConvergenceWindowOf(const TForm1& form);
