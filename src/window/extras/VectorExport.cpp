/*
 * Turns the window's picture, or a worksheet around it, into SVG or PDF bytes and saves them
 * through a file dialog. The constructor hooks the actions into the plot menu. A save first builds
 * its bytes through Request, which brings the form's task up to date, and only then asks for a
 * file. The form and the paired sums view are held by reference, so both must outlive this object.
 */
#include "window/extras/VectorExport.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "window/extras/ExtrasTexts.h"
#include "window/extras/PairedSumsView.h"
#include "window/extras/PlotMenu.h"
#include "window/form/Unit1.h"
#include "window/files/FileWriting.h"
#include "window/scheduling/DialogTexts.h"
#include "window/vector/PictureCaption.h"
#include "window/vector/Worksheet.h"

TVectorExport::TVectorExport(TForm1& form, TPlotMenu& plotMenu, const TPairedSumsView& pairedSums,
                             TSaveDialogs& dialogs)
    : QObject(&form), Form(form), PairedSums(pairedSums), SaveDialogs(dialogs, form.PassScheduler()),
      LastSvgPath(QDir::home().filePath(QString::fromUtf8(DefaultSvgName))),
      LastPdfPath(QDir::home().filePath(QString::fromUtf8(DefaultPdfName))),
      LastWorksheetPath(QDir::home().filePath(QString::fromUtf8(DefaultWorksheetName))) {
  plotMenu.AddGroup([this](TPlotMenu& plotMenu, QMenu& menu) {
    plotMenu.AddEntry(menu, QString::fromUtf8(SaveSvgText), [this] { SavePicture(TVectorFormat::Svg); });
    plotMenu.AddEntry(menu, QString::fromUtf8(SavePdfText), [this] { SavePicture(TVectorFormat::Pdf); });
    plotMenu.AddEntry(menu, QString::fromUtf8(SaveWorksheetText), [this] { SaveWorksheet(); });
    QAction* caption = plotMenu.AddEntry(menu, QString::fromUtf8(CaptionText), [this] { WithCaption = !WithCaption; });
    caption->setCheckable(true);
    caption->setChecked(WithCaption);
  });
}

TPictureRequest TVectorExport::Request(bool withCaption) {
  // With edited fields pending, a pass runs first; without it the request and the caption would
  // describe the previous task.
  if (Form.Task.InputsChanged) Form.DrawPlot(false);
  TPictureRequest request = PictureRequestOf(Form);
  if (withCaption) {
    // An empty text means no difference in the caption: the line counts only while the paired sums
    // are on and it is not hidden.
    const QString difference = PairedSums.IsOn() && !PairedSums.DifferenceLine().isHidden()
                                   ? PairedSums.DifferenceLine().text()
                                   : QString();
    request.Caption = PictureCaptionOf(Form, difference);
  }
  return request;
}

QByteArray TVectorExport::PictureBytes(TVectorFormat format) {
  return VectorPictureBytes(Form.ExprEngine1, Request(WithCaption), format);
}

QByteArray TVectorExport::WorksheetBytes() {
  // A statement of its own, because Request may run a pass: that has to finish before
  // WorksheetTaskOf reads the form. The caption is asked for here whatever WithCaption says.
  const TPictureRequest picture = Request(true);
  return WorksheetPdfBytes(Form.ExprEngine1, picture, WorksheetTaskOf(Form));
}

bool TVectorExport::SavePicture(TVectorFormat format) {
  // The picture of the moment of the request, not of a pass that a dialog's wait may run.
  const QByteArray bytes = PictureBytes(format);
  const bool svg = format == TVectorFormat::Svg;
  const TSaveFileType type{QString::fromUtf8(SavePictureCaption), QString::fromUtf8(svg ? SvgFilterText : PdfFilterText),
                           svg ? QStringLiteral("svg") : QStringLiteral("pdf")};
  // The writer refers to the local bytes, so it must not be kept beyond this call.
  return SaveThroughDialogs(SaveDialogs, &Form, type, svg ? LastSvgPath : LastPdfPath,
                            [&bytes](const QString& path, QString& error) {
                              return WriteFileAtomically(bytes, path, QString::fromUtf8(PictureWhat), error);
                            });
}

bool TVectorExport::SaveWorksheet() {
  const QByteArray bytes = WorksheetBytes();
  const TSaveFileType type{QString::fromUtf8(SaveWorksheetCaption), QString::fromUtf8(PdfFilterText),
                           QStringLiteral("pdf")};
  return SaveThroughDialogs(SaveDialogs, &Form, type, LastWorksheetPath, [&bytes](const QString& path, QString& error) {
    return WriteFileAtomically(bytes, path, QString::fromUtf8(WorksheetWhat), error);
  });
}
