#pragma once
// The plot area as a picture for worksheets: copied to the clipboard (Ctrl+C, context menu
// "Bild kopieren") or saved as a PNG file (Ctrl+S, "Bild speichern unter …"). The picture
// is exactly the plot area's pixels as the window shows them.

#include <QImage>
#include <QObject>
#include <QString>

#include "window/scheduling/SaveDialogs.h"

class TForm1;
class TPlotMenu;
class QWidget;

class TPictureExport final : public QObject {
  Q_OBJECT
public:
  // Child of the form; adds "Bild kopieren" and "Bild speichern unter …" to the form's plot
  // menu. Saving asks through dialogs, which must outlive the form.
  TPictureExport(TForm1& form, TPlotMenu& plotMenu, TSaveDialogs& dialogs);
  ~TPictureExport() override;

  // Puts the picture on the clipboard.
  void CopyPicture();
  // Asks for a file and writes the picture there; true when a file was written.
  bool SavePicture();

private:
  TForm1& Form;
  TWaitingSaveDialogs SaveDialogs;
  QString LastPath;
};
