#pragma once
// The canvas on a QImage: the window shows the image, the pixel tests read it. Lines one
// pixel wide, rectangles and frames are set pixel by pixel by this class, so they are exact;
// wider lines and text go through QPainter. Everything but text works without any Qt
// application object; text needs a QGuiApplication (fonts).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QString>

#include "plot/Canvas.h"

class QFont;
class QFontMetrics;

class TImageCanvas final : public TCanvas {
public:
  // A white image of width x height pixels (Format_RGB32); sizes below 1 give an empty image
  // on which every operation draws nothing.
  TImageCanvas(int width, int height);
  ~TImageCanvas() override;

  const QImage& Image() const { return FImage; }
  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  // The colour of a pixel as 0xRRGGBB.
  TColor PixelAt(int x, int y) const;
  // New size; the part of the old picture that still fits is kept, the rest is white.
  void Resize(int width, int height);
  // The device pixel ratio the image carries, so that a QPainter on a screen of that ratio
  // draws it pixel for pixel at its size divided by the ratio, and a printed copy has the
  // size of the picture at 1; 1 at the start, which leaves the image as it is.
  void SetDevicePixelRatio(double ratio);
  // Glyphs drawn this many times as tall as PixelsOfPoints gives (rounded); 1 at the start.
  // The canvas then stands for a screen of that pixel ratio; sizes stay given in points.
  void SetTextScale(double scale);

  // Font face for all text; empty (the start value) means DefaultFontFamily().
  void SetFontFamily(const QString& family) { FFontFamily = family; }
  // Colour of the glyphs of TextOut (the window's text colour); black at the start.
  void SetTextColor(TColor color) { FTextColor = color; }
  // The classic "MS Sans Serif" or its stand-in (ClassicFace.h).
  static QString DefaultFontFamily();
  // Pixel size of a font of the given points on a 96-dpi screen: 8 -> 11, 10 -> 13.
  static int PixelsOfPoints(int points);

  void SetPenColor(TColor color) override { FPenColor = color; }
  void SetPenWidth(int width) override { FPenWidth = width; }
  void SetBrushColor(TColor color) override { FBrushColor = color; }
  void SetFontSize(int points) override { FFontSize = points; }
  void SetFontBold(bool bold) override { FFontBold = bold; }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void FrameRect(int left, int top, int right, int bottom) override;
  // Throws std::logic_error when no QGuiApplication exists, as do the two below.
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;

  TColor PenColor() const { return FPenColor; }
  int PenWidth() const { return FPenWidth; }
  TColor BrushColor() const { return FBrushColor; }
  int FontSize() const { return FFontSize; }
  bool FontBold() const { return FFontBold; }

private:
  // A text as the current font draws it: the size of its cell and which pixels are ink.
  // Drawn once with QPainter, then copied: a pass draws thousands of tick labels.
  struct TTextCell {
    int Width = 0;
    int Height = 0;
    int Ascent = 0;
    std::vector<unsigned char> Ink;  // row by row, 1 for a glyph pixel
  };
  const TTextCell& CellOf(const std::string& text);
  const QFont& CurrentFont();
  void CarryRatio();
  void FillClipped(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, TColor color);
  void ThinLine(int x0, int y0, int x1, int y1);
  void WideLine(int x0, int y0, int x1, int y1);

  QImage FImage;
  TColor FPenColor = 0x000000;
  int FPenWidth = 1;
  TColor FBrushColor = 0xFFFFFF;
  int FFontSize = 8;
  bool FFontBold = false;
  QString FFontFamily;
  double FDevicePixelRatio = 1.0;
  double FTextScale = 1.0;
  // The font last built, and what it was built from (building one per label is slow).
  std::unique_ptr<QFont> FFont;
  std::unique_ptr<QFontMetrics> FMetrics;
  QString FBuiltFamily;
  int FBuiltSize = 0;
  bool FBuiltBold = false;
  std::unordered_map<std::string, TTextCell> FCells;  // by size, bold and text
  QString FCellsFamily;
  TColor FTextColor = 0x000000;
  int FPenX = 0;
  int FPenY = 0;
};
