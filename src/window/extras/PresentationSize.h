#pragma once
// The presentation size "Größe" of the plot's context menu: the whole window, controls,
// fonts and plot, drawn 100, 125, 150 or 200 per cent as large, for a projector or the back
// of a classroom. Qt takes the scale of a whole program only when its application object is
// made (QT_SCALE_FACTOR), and scaling the window's fixed pixel layout by hand would
// change it at 100 % as well; so a size chosen in the menu is remembered and applies from the
// next start, which the menu says.

#include <QSize>
#include <QString>

#include <vector>

class TForm1;
class TPlotMenu;

inline constexpr int PresentationPercents[] = {100, 125, 150, 200};

// The size chosen last, remembered between runs; 100 when none or an unknown one was saved.
int SavedPresentationPercent();
void SavePresentationPercent(int percent);

// Before the application object: scales the program by the saved size, on top of any scale
// the environment sets (QT_SCALE_FACTOR multiplied); at 100 % the environment stays as it is.
// Gives the size applied.
int ApplySavedPresentationSize();
// The size this run was started with: what ApplySavedPresentationSize gave, else 100.
int StartedPresentationPercent();

// "150 %" for 150.
QString PresentationSizeText(int percent);

// Of the sizes, those at which a window whose frame measures frame in this run (started at
// startedPercent) fits a screen's free area of available (in the same pixels); 100 % always.
std::vector<int> FittingPresentationPercents(QSize frame, QSize available, int startedPercent);

// Adds the submenu "Größe" to the form's plot menu: the sizes at which the window fits the
// screen it is on (and the saved one), the saved one checked, a note naming the sizes left
// out, and the note that a new size applies from the next start.
void OfferPresentationSize(TForm1& form, TPlotMenu& plotMenu);
