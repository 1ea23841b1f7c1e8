#pragma once
// Desktop keyboard habits of the main window: Enter or Return presses the focused button,
// the nine navigation operations, the picture, the help and the window "Konvergenz" have
// shortcuts, the navigation buttons name theirs in the tooltip and carry accessible names, the
// sum buttons name the window "Konvergenz" in theirs. None of the keys is one
// that the input fields use for editing.

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <vector>

class TForm1;
class TConvergenceEntry;
class THelpEntry;
class TPictureExport;
class TBitBtn;

// One shortcut as the help lists it.
struct TShortcutEntry {
  QKeySequence Keys;
  QString Action;  // German, for example "x-Achse strecken"
};

// Every shortcut of the main window, in the order the help lists them.
std::vector<TShortcutEntry> WindowShortcuts();

// The keys that open the window "Konvergenz".
QKeySequence ConvergenceWindowKeys();

// The keys as the user reads them, German key names: "Strg+Umschalt++".
QString ShortcutText(const QKeySequence& keys);

class TKeyboardShortcuts final : public QObject {
  Q_OBJECT
public:
  // Child of the form; wires every shortcut and the buttons' Enter key: the picture's keys to
  // picture, F1 to help, the key of the window "Konvergenz" to convergence.
  TKeyboardShortcuts(TForm1& form, TPictureExport& picture, THelpEntry& help, TConvergenceEntry& convergence);

  // The tooltip a navigation button shows: its hint and its shortcut.
  static QString ButtonToolTip(const TBitBtn& button);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TForm1& Form;
};
