#pragma once
// F1: a German help window on the term language, the four sums, the navigation and every
// keyboard shortcut. The text is the resource help.html; the function names and the
// shortcuts are filled in from the lists the program itself uses.

#include <QKeySequence>
#include <QString>

#include <vector>

class TForm1;
class QWidget;

// The keys that close the help window: Esc and Ctrl+W.
std::vector<QKeySequence> HelpWindowCloseKeys();

// The help text as HTML, with the function table and the shortcut table filled in.
QString HelpHtml();

// Shows the form's help window (one for the form), raised and active.
void ShowHelpWindow(TForm1& form);

// The form's help window, or nullptr when it has never been opened.
QWidget* HelpWindowOf(const TForm1& form);
