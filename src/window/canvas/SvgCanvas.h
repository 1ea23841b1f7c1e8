#pragma once
// The canvas that writes an SVG document itself: the drawing pass paints on it as on the
// window's image, in the same pixel coordinates, with the geometry and text layout of
// TVectorCanvasBase. Fills are <rect>s, strokes <polyline>s, text is <text> (selectable).
// Glyph shapes and the anti-aliased edges of slanted lines are left to the renderer.

#include <QByteArray>

#include <string>
#include <vector>

#include "window/canvas/VectorCanvasBase.h"

class TSvgCanvas final : public TVectorCanvasBase {
public:
  // Text in font with its baseline's left end at (x, baseline), black, without a background.
  void WriteText(int x, int baseline, const QString& text, const QFont& font) { Text(x, baseline, text, font); }
  // What is drawn from now on until EndClip shows only inside columns 0 .. width-1 and rows
  // 0 .. height-1.
  void BeginClip(int width, int height);
  void EndClip();

  // The standalone document of width x height pixels with everything drawn so far; title and
  // description become its <title> and <desc> (an empty description is left out).
  QByteArray Document(int width, int height, const QString& title, const QString& description);

protected:
  void Fill(double left, double top, double right, double bottom, TColor color) override;
  void Stroke(double x0, double y0, double x1, double y1, TColor color, int width) override;
  void Text(int x, int baseline, const QString& text, const QFont& font) override;

private:
  struct TPoint {
    double X, Y;
  };
  void FlushPolyline();

  std::string FBody;
  int FClipCount = 0;
  int FOpenGroups = 0;
  // The polyline being drawn: consecutive strokes of one pen, each starting where the last ended.
  std::vector<TPoint> FPolyline;
  TColor FPolylineColor = 0;
  int FPolylineWidth = 0;
};

// text with the characters XML gives a meaning (& < > " ') written as references, and the
// control characters XML 1.0 cannot hold left out.
std::string XmlEscaped(const std::string& text);
