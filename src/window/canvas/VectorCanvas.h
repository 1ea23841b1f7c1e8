#pragma once
// The canvas on a QPainter of a vector device (the PDF pictures): the drawing pass paints on
// it as on the window's image, in the same pixel coordinates, with the geometry and text
// layout of TVectorCanvasBase. The image's glyph shapes and the anti-aliased edges of slanted
// lines are left to the renderer.

#include "window/canvas/VectorCanvasBase.h"

class QPainter;

class TVectorCanvas final : public TVectorCanvasBase {
public:
  // Draws with painter, which must outlive the canvas; needs a QGuiApplication (fonts).
  explicit TVectorCanvas(QPainter& painter);

protected:
  void Fill(double left, double top, double right, double bottom, TColor color) override;
  void Stroke(double x0, double y0, double x1, double y1, TColor color, int width) override;
  void Text(int x, int baseline, const QString& text, const QFont& font) override;

private:
  QPainter& Painter;
};
