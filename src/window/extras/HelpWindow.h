#pragma once
// F1: a German help window on the term language, the four sums, the navigation and every
// keyboard shortcut. The text is the resource help.html; the function names and the
// shortcuts are filled in from the lists the program itself uses.

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class TForm1;
class QWidget;

// The keys that close the help window: Esc and Ctrl+W.
std::vector<QKeySequence> HelpWindowCloseKeys();

// The help text as HTML, with the function table and the shortcut table filled in.
QString HelpHtml();

// The form's help window, one for the form, made when first shown; held by the classroom
// extras. A child of the form.
class THelpEntry final : public QObject {
public:
  explicit THelpEntry(TForm1& form);

  // Shows the help window, raised and active.
  void Show();
  // The help window, or nullptr when it has never been opened.
  QWidget* Window() const { return FWindow; }

private:
  TForm1& Form;
  QPointer<QWidget> FWindow;
};
