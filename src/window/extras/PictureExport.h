#pragma once
// The plot area as a picture for worksheets: copied to the clipboard (Ctrl+C, context menu
// "Bild kopieren") or saved as a PNG file (Ctrl+S, "Bild speichern unter …"). The picture
// is exactly the plot area's pixels as the window shows them.

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class TForm1;
class QWidget;

// The dialogs of saving, replaceable by tests: no real modal dialog there.
class TPictureSaveDialogs {
public:
  virtual ~TPictureSaveDialogs() = default;
  // The path chosen in the German save dialog, starting at suggested; empty when cancelled.
  virtual QString AskSavePath(QWidget* parent, const QString& suggested) = 0;
  // The question whether an existing file is to be replaced; true for "Ja".
  virtual bool ConfirmOverwrite(QWidget* parent, const QString& path) = 0;
  // The German message that the picture could not be written.
  virtual void ShowSaveError(QWidget* parent, const QString& text) = 0;
};

// The Qt dialogs: the file dialog with German labels, the question and the error message.
class TQtPictureSaveDialogs final : public TPictureSaveDialogs {
public:
  QString AskSavePath(QWidget* parent, const QString& suggested) override;
  bool ConfirmOverwrite(QWidget* parent, const QString& path) override;
  void ShowSaveError(QWidget* parent, const QString& text) override;
};

class TPictureExport final : public QObject {
  Q_OBJECT
public:
  // Child of the form; adds "Bild kopieren" and "Bild speichern unter …" to the plot menu.
  explicit TPictureExport(TForm1& form);
  ~TPictureExport() override;

  // The plot area's pixels, as the last drawing pass left them.
  QImage PlotPicture() const;
  // Puts the picture on the clipboard.
  void CopyPicture();
  // Asks for a file and writes the picture there; true when a file was written.
  bool SavePicture();

  // Dialogs used by SavePicture (not owned); nullptr brings back the Qt dialogs.
  void SetSaveDialogs(TPictureSaveDialogs* dialogs);

private:
  TForm1& Form;
  TQtPictureSaveDialogs QtDialogs;
  TPictureSaveDialogs* SaveDialogs;
  QString LastPath;
};
