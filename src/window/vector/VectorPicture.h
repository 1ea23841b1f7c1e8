#pragma once
// The plot area as a vector document, SVG or PDF: the drawing pass run once more for the
// window's task and view, on a vector canvas (SvgCanvas.h, VectorCanvas.h) instead of the
// image, so the bars, lines and digits are the pass's own and stay crisp at any size.
// Optionally a caption line below the picture names the task, the kind and the value.

#include <QByteArray>
#include <QString>

#include <string>

#include "sums/Sampler.h"
#include "sums/TaskState.h"
#include "plot/ViewState.h"

class QPainter;
class TExprEngine;
class TForm1;
class TPlotter;

enum class TVectorFormat { Svg, Pdf };

// What the pass draws from: copies, so the window's state stays as it is.
struct TPictureRequest {
  TTaskState Task;
  TViewState View;
  TRandomGenerator Random;    // the generator the random points are drawn from
  const TPlotter* RandomRecord = nullptr;  // whose recorded random points redraws stand on
  bool Compute = false;       // a compute pass (the sum button's) or a redraw (a repaint's)
  bool PairedSums = false;    // upper and lower sum in one picture
  int Width = 665;            // the plot area
  int Height = 665;
  QString Caption;            // empty: no caption line
};

// The window's picture as a repaint would draw it now, without a caption: its task (after
// the take-over the window has done), view, random points and size.
TPictureRequest PictureRequestOf(TForm1& form);

// Height of the caption band below the picture.
inline constexpr int CaptionBandHeight = 24;
// The size of the document in pixels: the plot area and the caption band, if any.
int PictureDocumentHeight(const TPictureRequest& request);

// Paints the picture with its caption with its top-left corner at the painter's origin, one
// unit per pixel. engine is the window's component; the pass sets its term as a repaint does.
void PaintPicture(QPainter& painter, TExprEngine& engine, const TPictureRequest& request);

// The picture as an SVG or a one-page PDF document of its size (96 pixels to the inch).
QByteArray VectorPictureBytes(TExprEngine& engine, const TPictureRequest& request, TVectorFormat format);

// The format a file name asks for by its suffix (".svg", ".pdf", any case); none otherwise.
bool VectorFormatOfPath(const QString& path, TVectorFormat& format);
