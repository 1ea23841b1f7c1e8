#pragma once
// How the main window reaches its window "Konvergenz": made with the classroom extras, which
// hold it where whoever builds the window sees it, opened from the plot's and the result
// lines' context menus and by its shortcut.

#include <QObject>
#include <QPointer>

class TConvergenceWindow;
class TForm1;
class TLastSumChoice;
class TPartCountPlayer;
class TSaveDialogs;

// What the window needs before it exists: the save dialogs and the sum chosen last. From now
// on the form remembers the sum button pressed last (the slider repeats it); nothing of the
// form changes. A child of the form.
class TConvergenceEntry final : public QObject {
public:
  // Saving asks through saveDialogs, which must outlive the form.
  TConvergenceEntry(TForm1& form, TSaveDialogs& saveDialogs);

  // From inside a handler of the form: shows the window "Konvergenz" (made on the first
  // call), raised and active, for the task in the four fields, which it takes over as a sum
  // button does.
  void Show();
  // The window, or nullptr when it has never been opened.
  TConvergenceWindow* Window() const;
  // The window's "Abspielen", made with the window; nullptr before.
  TPartCountPlayer* Player() const;

private:
  TForm1& Form;
  TSaveDialogs& SaveDialogs;
  TLastSumChoice* LastSum;  // a child of the form, as this is
  QPointer<TConvergenceWindow> FWindow;
  QPointer<TPartCountPlayer> FPlayer;  // a child of the window
};
