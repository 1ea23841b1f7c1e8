#pragma once
// The picture for worksheets in vector form, from the plot menu: "Bild als SVG speichern …",
// "Bild als PDF speichern …" and "Arbeitsblatt speichern …" (one PDF page with picture,
// caption, task, values and the first rows of the table "Konvergenz"). "Bildunterschrift"
// (off at every start) puts the caption line under the SVG and PDF pictures.

#include <QObject>
#include <QString>

#include "window/scheduling/SaveDialogs.h"
#include "window/vector/VectorPicture.h"

class TForm1;
class TPairedSumsView;
class TPlotMenu;

class TVectorExport final : public QObject {
  Q_OBJECT
public:
  // Child of the form; adds the entries to the plot menu. dialogs must outlive the form.
  // The caption names O − U where pairedSums shows both sums.
  TVectorExport(TForm1& form, TPlotMenu& plotMenu, const TPairedSumsView& pairedSums, TSaveDialogs& dialogs);

  bool CaptionShown() const { return WithCaption; }
  void SetCaptionShown(bool shown) { WithCaption = shown; }

  // The window's picture as a document, with the caption when it is switched on.
  QByteArray PictureBytes(TVectorFormat format);
  // The worksheet of the window's task.
  QByteArray WorksheetBytes();

  // Each asks for a file and writes it; true when a file was written.
  bool SavePicture(TVectorFormat format);
  bool SaveWorksheet();

private:
  // The window's picture as the files show it: edited fields taken over first, as any pass does.
  TPictureRequest Request(bool withCaption);

  TForm1& Form;
  const TPairedSumsView& PairedSums;
  TWaitingSaveDialogs SaveDialogs;
  QString LastSvgPath;
  QString LastPdfPath;
  QString LastWorksheetPath;
  bool WithCaption = false;
};
