#pragma once
// The window's surface: an image at the screen's resolution on which the drawing pass paints
// in the window's own pixels. At a device pixel ratio of 1 every call goes to the image
// canvas unchanged, so the picture is the classic one pixel for pixel. Above 1 each call is
// scaled here, the drawing pass staying as it is:
// - every edge v of a rectangle or line lies at the device pixel Edge(v) = floor(v * ratio
//   + 1/2), one rule for all edges, so rectangles that meet in the classic picture meet on
//   the screen without gap or overlap, also at ratios like 1.25 and 1.5;
// - a line w pixels wide becomes round(w * ratio) device pixels wide, at least 1, the same
//   for every line of that width, so ticks and axes do not alternate between two widths;
// - text is drawn with a font ratio times as tall, centred in the cell the classic font
//   takes, and measured as the classic font measures it, so every label stands where it
//   stands at a ratio of 1.

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>

#include "plot/Canvas.h"
#include "window/canvas/ImageCanvas.h"

class TScaledCanvas final : public TCanvas {
public:
  // A white surface of width x height pixels at a ratio of 1.
  TScaledCanvas(int width, int height);

  // New size in the window's pixels and new ratio; the image then has Edge(width) x
  // Edge(height) device pixels. A ratio that is no number above 0 and up to 16 counts as 1.
  // Nothing happens when size and ratio stay as they are.
  void Resize(int width, int height, double ratio);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  double Ratio() const { return FRatio; }
  // The picture in device pixels; it carries the ratio, so a painter draws it at Width() x
  // Height() of the window's pixels.
  const QImage& Image() const { return Device.Image(); }
  // The device pixels that show a rectangle of the window's pixels, within the image.
  QRect DeviceRect(const QRect& rect) const;
  // The device pixel of the edge at v: floor(v * ratio + 1/2), held within +-2^30.
  std::int64_t Edge(std::int64_t v) const;

  void SetFontFamily(const QString& family);
  void SetTextColor(TColor color);

  void SetPenColor(TColor color) override;
  void SetPenWidth(int width) override;
  void SetBrushColor(TColor color) override;
  void SetFontSize(int points) override;
  void SetFontBold(bool bold) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void FrameRect(int left, int top, int right, int bottom) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;

private:
  bool Unscaled() const { return FRatio == 1.0; }
  // Device pixels across a line of the given width.
  int Thickness(int width) const;
  // The device coordinate a line through pixel v runs along.
  int Centre(std::int64_t v) const;
  // Fills device pixels [left; right) x [top; bottom) in a colour, the brush kept.
  void FillDevice(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, TColor color);

  TImageCanvas Device;
  // Measures text as the classic font does; its image is empty.
  TImageCanvas Metrics{0, 0};
  int FWidth = 0;
  int FHeight = 0;
  double FRatio = 1.0;
  TColor FPenColor = 0x000000;
  TColor FBrushColor = 0xFFFFFF;
  int FPenWidth = 1;
  int FPenX = 0;
  int FPenY = 0;
};
