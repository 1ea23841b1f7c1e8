#pragma once
// The classroom extras of the main window, added to a built window without changing what
// it shows: full and copyable result values, the plot menu with the picture for the
// clipboard and files, the fitted view and the presentation size, the term language's
// tooltip and help, keyboard habits, and the window "Konvergenz".

class TForm1;
class TSaveDialogs;

// Creates the extras as children of the form, so they live exactly as long as it does.
// Saving a file asks through saveDialogs, which must outlive the form.
void InstallClassroomExtras(TForm1& form, TSaveDialogs& saveDialogs);
