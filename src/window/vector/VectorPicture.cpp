/*
 * Runs the drawing pass again on a vector canvas and writes the caption into a band below the plot
 * area. A TPictureRequest carries the state, and DrawPass builds a plotter from it whose target
 * and dialogs do not reach the window. VectorPictureBytes chooses the path: SVG goes through
 * SvgPicture and its own canvas, PDF through PaintPicture, which draws on whatever QPainter it is
 * given. Both paths clip the pass to the plot area, end the clip before the caption, and share the
 * caption's font and fitting.
 */
#include "window/vector/VectorPicture.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "expression/ExprEngine.h"
#include "platform/Dialogs.h"
#include "plot/DrawPlot.h"
#include "window/form/FormFonts.h"
#include "window/form/Unit1.h"
#include "window/canvas/SvgCanvas.h"
#include "window/canvas/VectorCanvas.h"
#include "window/vector/VectorTexts.h"

namespace {

// The pass of a picture asks nothing: its messages were shown when the window (or the
// command line) drew the same task, and a large n was confirmed there.
class TAnsweredDialogs final : public TDialogs {
public:
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
  bool ConfirmWarning(const std::string&) override { return true; }
  void ShowGeneralError(const std::string&) override {}
};

// A target of fixed size whose client area equals its plot area. Result lines are dropped, so the
// pass leaves those of the form alone.
class TVectorTarget final : public TPlotTarget {
public:
  TVectorTarget(TCanvas& canvas, int width, int height) : Surface(canvas), Width(width), Height(height) {}
  TCanvas& Canvas() override { return Surface; }
  int PlotWidth() override { return Width; }
  int PlotHeight() override { return Height; }
  int ClientWidth() override { return Width; }
  int ClientHeight() override { return Height; }
  TColor WindowColor() override { return clWhite; }
  void SetResultLine(std::int32_t, const std::string&) override {}

private:
  TCanvas& Surface;
  int Width, Height;
};

constexpr double InchPixels = 96;

} // namespace

TPictureRequest PictureRequestOf(TForm1& form) {
  TPictureRequest request;
  request.Task = form.Task;
  request.Task.InputsChanged = false;
  request.View = form.View;
  request.Random = form.Random;
  // A pointer, not a copy: the form's drawing pass must outlive the request.
  request.RandomRecord = &form.DrawingPass();
  request.PairedSums = form.DrawingPass().PairedSums;
  request.Width = form.Shape1->width();
  request.Height = form.Shape1->height();
  return request;
}

// With a caption, a plot area 665 high gives 665 + 24 = 689; without one it stays 665.
int PictureDocumentHeight(const TPictureRequest& request) {
  return request.Height + (request.Caption.isEmpty() ? 0 : CaptionBandHeight);
}

namespace {

// The window's pass once more, on canvas; the caller keeps it inside the plot area.
void DrawPass(TCanvas& canvas, TExprEngine& engine, const TPictureRequest& request) {
  // The pass works on its own copy of task, view and generator, so drawing the same request twice
  // starts from the same state.
  TPictureRequest state = request;
  TAnsweredDialogs dialogs;
  TVectorTarget target(canvas, request.Width, request.Height);
  TPlotter plotter(engine, state.Task, state.View, state.Random, target, dialogs);
  // Has to come before DrawPlot, since a redraw stands on the recorded random points.
  if (request.RandomRecord) plotter.CopyRandomRecordFrom(*request.RandomRecord);
  plotter.PairedSums = request.PairedSums;
  plotter.DrawPlot(request.Compute);
}

QFont CaptionFont() {
  QFont font = BaseFont();
  font.setPixelSize(13);
  return font;
}

// The caption as it fits the band, four pixels from either side.
QString FittedCaption(const TPictureRequest& request, const QFontMetrics& metrics) {
  return metrics.elidedText(request.Caption, Qt::ElideRight, request.Width - 8);
}

QByteArray SvgPicture(TExprEngine& engine, const TPictureRequest& request) {
  TSvgCanvas canvas;
  canvas.BeginClip(request.Width, request.Height);
  DrawPass(canvas, engine, request);
  // The clip ends before the caption, which lies below the plot area and would be cut off.
  canvas.EndClip();
  const int height = PictureDocumentHeight(request);
  if (!request.Caption.isEmpty()) {
    canvas.SetBrushColor(clWhite);
    // The last two arguments are the right and bottom edges, not a size: the band runs from
    // request.Height down to the document's height.
    canvas.FillRect(0, request.Height, request.Width, height);
    const QFont font = CaptionFont();
    const QFontMetrics metrics(font);
    // Centred in the band as the painter centres a line.
    const int baseline = request.Height + (CaptionBandHeight - metrics.height()) / 2 + metrics.ascent();
    canvas.WriteText(4, baseline, FittedCaption(request, metrics), font);
  }
  // The document gets the caption in full, even where the drawn line is shortened.
  return canvas.Document(request.Width, height, QString::fromUtf8(PictureTitle), request.Caption);
}

} // namespace

void PaintPicture(QPainter& painter, TExprEngine& engine, const TPictureRequest& request) {
  TVectorCanvas canvas(painter);
  painter.save();
  // The rectangle is in the painter's current coordinates, so the clip follows a caller's shift
  // and scale. The restore after the pass removes it, and with it whatever pen, brush or font the
  // pass has set.
  painter.setClipRect(QRect(0, 0, request.Width, request.Height));
  DrawPass(canvas, engine, request);
  painter.restore();
  if (request.Caption.isEmpty()) return;
  painter.save();
  painter.fillRect(QRect(0, request.Height, request.Width, CaptionBandHeight), Qt::white);
  const QFont font = CaptionFont();
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(4, request.Height, request.Width - 8, CaptionBandHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   FittedCaption(request, QFontMetrics(font)));
  painter.restore();
}

QByteArray VectorPictureBytes(TExprEngine& engine, const TPictureRequest& request, TVectorFormat format) {
  if (format == TVectorFormat::Svg) return SvgPicture(engine, request);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const int height = PictureDocumentHeight(request);
  {
    // The inner scope ends the painter first and then the writer, which completes the PDF in the
    // buffer before bytes is returned.
    QPdfWriter pdf(&buffer);
    pdf.setTitle(QString::fromUtf8(PictureTitle));
    pdf.setCreator(QString::fromUtf8(PictureTitle));
    pdf.setResolution(static_cast<int>(InchPixels));
    // Points are 1/72 inch: a width of 665 pixels becomes 665 / 96 * 72 = 498.75 points. Together
    // with the resolution of 96 and no margins, one painter unit is one pixel. The page is set
    // before the painter starts on it.
    pdf.setPageSize(QPageSize(QSizeF(request.Width / InchPixels * 72, height / InchPixels * 72), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&pdf);
    PaintPicture(painter, engine, request);
  }
  return bytes;
}

// Only the part after the last dot counts: "Bild.PDF" is PDF, "bild.svg.png" is neither. On false,
// format keeps its old value.
bool VectorFormatOfPath(const QString& path, TVectorFormat& format) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QStringLiteral("svg")) {
    format = TVectorFormat::Svg;
    return true;
  }
  if (suffix == QStringLiteral("pdf")) {
    format = TVectorFormat::Pdf;
    return true;
  }
  return false;
}
