#pragma once
// What the vector canvases (PDF through QPainter, SVG written by the program) share: the
// geometry that puts their shapes on exactly the image canvas's pixels, and the fonts and
// metrics that give their text the image's layout. Rectangles, frames and the lines one pixel
// wide along a row or a column become rectangles on whole pixels; wider and slanted lines are
// strokes through the pixel centres; text is text in the image canvas's face and size. A
// device class draws the three primitives.

#include <QFont>
#include <QString>

#include <memory>
#include <string>

#include "plot/Canvas.h"

class QFontMetrics;

class TVectorCanvasBase : public TCanvas {
public:
  // Needs a QGuiApplication (fonts) as soon as text is drawn or measured.
  TVectorCanvasBase();
  ~TVectorCanvasBase() override;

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

protected:
  // Far beyond the page, coordinates only make the file larger; the pass draws whole lines and
  // fills through the plot area that start and end far outside it.
  static constexpr double Reach = 1e6;

  // A rectangle of whole or half pixels, non-empty and within reach of the page.
  virtual void Fill(double left, double top, double right, double bottom, TColor color) = 0;
  // A line from (x0, y0) to (x1, y1), pixel centres, in color and width (1 or more); wide
  // pens end round, thin ones flat. The points may lie far beyond the page.
  virtual void Stroke(double x0, double y0, double x1, double y1, TColor color, int width) = 0;
  // Black text in font with its baseline's left end at (x, baseline).
  virtual void Text(int x, int baseline, const QString& text, const QFont& font) = 0;

private:
  const QFontMetrics& Metrics();
  void LimitedFill(double left, double top, double right, double bottom, TColor color);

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
