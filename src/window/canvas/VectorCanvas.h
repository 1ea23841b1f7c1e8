#pragma once
// The canvas on a QPainter of a vector device (SVG, PDF): the drawing pass paints on it as on
// the window's image, in the same pixel coordinates. Rectangles, frames and the lines one
// pixel wide along a row or a column cover exactly the pixels the image canvas sets, as
// rectangles on whole pixels; wider and slanted lines are lines through the pixel centres;
// text is text in the image canvas's face and size, so a reader can select it. The image's
// glyph shapes and the anti-aliased edges of slanted lines are left to the renderer.

#include <QFont>
#include <QString>

#include <memory>
#include <string>

#include "plot/Canvas.h"

class QFontMetrics;
class QPainter;

class TVectorCanvas final : public TCanvas {
public:
  // Draws with painter, which must outlive the canvas; needs a QGuiApplication (fonts).
  explicit TVectorCanvas(QPainter& painter);
  ~TVectorCanvas() override;

  void SetPenColor(TColor color) override { FPenColor = color; }
  void SetPenWidth(int width) override { FPenWidth = width; }
  void SetBrushColor(TColor color) override { FBrushColor = color; }
  void SetFontSize(int points) override { FFontSize = points; }
  void SetFontBold(bool bold) override { FFontBold = bold; }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void FrameRect(int left, int top, int right, int bottom) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;

  // The font of the canvas's current size and weight, as the image canvas builds it.
  const QFont& CurrentFont();

private:
  const QFontMetrics& Metrics();
  void Fill(double left, double top, double right, double bottom, TColor color);

  QPainter& Painter;
  TColor FPenColor = 0x000000;
  int FPenWidth = 1;
  TColor FBrushColor = 0xFFFFFF;
  int FFontSize = 8;
  bool FFontBold = false;
  int FPenX = 0;
  int FPenY = 0;
  QFont FFont;
  std::unique_ptr<QFontMetrics> FMetrics;
  int FBuiltSize = 0;
  bool FBuiltBold = false;
};
