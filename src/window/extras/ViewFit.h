#pragma once
// "Ansicht an [a; b] anpassen" (plot menu and Strg+I): the view that shows [a; b] across most
// of the plot's width and the graph's values over it in the height (src/plot/FitView), so a
// teacher need not zoom by hand. The navigation goes on from the fitted view; the reset
// still brings back the start view.

#include <QKeySequence>

class TForm1;
class TPlotMenu;

// The shortcut, for the help's list of keys.
QKeySequence FitViewKeys();

// Takes pending input over first (with its messages, as any pass does), fits the view to
// the task and draws it. A task whose [a; b] no view can show leaves the view as it is.
void FitViewToTask(TForm1& form);

// Adds the entry to the form's plot menu and the shortcut to the window.
void OfferFitView(TForm1& form, TPlotMenu& plotMenu);
