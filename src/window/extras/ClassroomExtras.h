#pragma once
// The classroom extras of the main window, added to a built window without changing what
// it shows: full and copyable result values, the plot menu with the picture for the
// clipboard and files, the fitted view and the presentation size, the term language's
// tooltip and help, keyboard habits, and the window "Konvergenz".

class TConvergenceEntry;
class TForm1;
class THelpEntry;
class TKeyboardShortcuts;
class TPictureExport;
class TPairedSumsView;
class TPlotMenu;
class TSaveDialogs;
class TVectorExport;

// What is attached to the window, for whoever built it. Each is a child of the form and lives
// exactly as long as it does.
struct TClassroomExtras {
  TPlotMenu* PlotMenu = nullptr;
  TPictureExport* Picture = nullptr;
  TVectorExport* Vector = nullptr;
  TPairedSumsView* PairedSums = nullptr;
  TConvergenceEntry* Convergence = nullptr;
  THelpEntry* Help = nullptr;
  TKeyboardShortcuts* Shortcuts = nullptr;
};

// Creates the extras as children of the form. Saving a file asks through saveDialogs, which
// must outlive the form.
TClassroomExtras InstallClassroomExtras(TForm1& form, TSaveDialogs& saveDialogs);
