#pragma once
// The dialogs of saving a file (a picture, a table): the path, the question before replacing
// a file, the message that writing failed. Handed in like the message dialogs: the program
// hands the Qt dialogs, tests a fake, and there is no default. Each opens in the scheduler's
// Waiting state, as every other dialog of the window does.

#include <QString>

#include <functional>

class QWidget;
class TPassScheduler;

// What is saved: the dialog's caption, the file type's filter and its suffix.
struct TSaveFileType {
  QString Caption;  // "Bild speichern unter"
  QString Filter;   // "PNG-Bilder (*.png)"
  QString Suffix;   // "png", added to a name without one
};

class TSaveDialogs {
public:
  virtual ~TSaveDialogs() = default;
  // The path chosen in the German save dialog, starting at suggested; empty when cancelled.
  virtual QString AskSavePath(QWidget* parent, const TSaveFileType& type, const QString& suggested) = 0;
  // The question whether an existing file is to be replaced; true for "Ja".
  virtual bool ConfirmOverwrite(QWidget* parent, const TSaveFileType& type, const QString& path) = 0;
  // The German message that the file could not be written.
  virtual void ShowSaveError(QWidget* parent, const QString& text) = 0;
};

// Qt's own file dialog with German labels, the question and the error message.
class TQtSaveDialogs final : public TSaveDialogs {
public:
  QString AskSavePath(QWidget* parent, const TSaveFileType& type, const QString& suggested) override;
  bool ConfirmOverwrite(QWidget* parent, const TSaveFileType& type, const QString& path) override;
  void ShowSaveError(QWidget* parent, const QString& text) override;
};

// The dialogs as the window's extras use them: each one opens in the Waiting state.
class TWaitingSaveDialogs final : public TSaveDialogs {
public:
  TWaitingSaveDialogs(TSaveDialogs& dialogs, TPassScheduler& scheduler) : Dialogs(dialogs), Scheduler(scheduler) {}

  QString AskSavePath(QWidget* parent, const TSaveFileType& type, const QString& suggested) override;
  bool ConfirmOverwrite(QWidget* parent, const TSaveFileType& type, const QString& path) override;
  void ShowSaveError(QWidget* parent, const QString& text) override;

private:
  TSaveDialogs& Dialogs;
  TPassScheduler& Scheduler;
};

// Asks for a path until the user cancels or agrees to it: a name without suffix gets the
// type's suffix, an existing file is replaced only after the question. Empty when cancelled.
QString ChooseSavePath(TSaveDialogs& dialogs, QWidget* parent, const TSaveFileType& type, const QString& suggested);

// Writes the chosen file: true on success, else false with the German message in germanError.
using TFileWriter = std::function<bool(const QString& path, QString& germanError)>;
// Saving as the user sees it: the path chosen as ChooseSavePath chooses it, starting at
// lastPath, which then names the file chosen; the file written; the message when that failed.
// True when the file was written.
bool SaveThroughDialogs(TSaveDialogs& dialogs, QWidget* parent, const TSaveFileType& type, QString& lastPath,
                        const TFileWriter& write);
