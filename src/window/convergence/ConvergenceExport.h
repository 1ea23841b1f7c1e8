#pragma once
// The window "Konvergenz" hands its table and its picture on: to the clipboard, and to a file
// chosen in the save dialog (CSV, PNG), each dialog opening in the scheduler's Waiting state.
// The file names chosen last are suggested next time.

#include <QImage>
#include <QString>

#include <string>

#include "window/scheduling/SaveDialogs.h"

class TPassScheduler;
class QWidget;

class TConvergenceExport {
public:
  // dialogs and scheduler must outlive the export; parent owns the dialogs shown.
  TConvergenceExport(TSaveDialogs& dialogs, TPassScheduler& scheduler, QWidget& parent);

  void CopyTable(const std::string& text);
  // True when the file was written; a failure was told in the dialogs.
  bool SaveTable(const std::string& csv);
  void CopyPicture(const QImage& picture);
  bool SavePicture(const QImage& picture);

private:
  TWaitingSaveDialogs Dialogs;
  QWidget& Parent;
  QString LastTablePath;
  QString LastPicturePath;
};
