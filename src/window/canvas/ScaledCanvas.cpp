/*
 * Turns drawing calls given in window pixels into calls on Device, whose image has the screen's
 * resolution. At a ratio of 1 they pass through; otherwise coordinates go through Edge and line
 * widths through Thickness. Upright and level thin lines and frames become filled boxes, and other
 * lines run between pixel centres. Text is measured by Metrics, which has the same font at its
 * unscaled height, but drawn by Device. Pen width and position are kept here in window pixels, so
 * Resize can set Device up again for a new ratio.
 */
#include "window/canvas/ScaledCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Device coordinates stay far inside the int range; the image canvas clips what lies beyond.
constexpr std::int64_t DeviceLimit = std::int64_t{1} << 30;

constexpr double MaxRatio = 16.0;

int Narrow(std::int64_t v) { return static_cast<int>(std::clamp(v, -DeviceLimit, DeviceLimit)); }

} // namespace

TScaledCanvas::TScaledCanvas(int width, int height) : Device(width, height), FWidth(width), FHeight(height) {}

void TScaledCanvas::Resize(int width, int height, double ratio) {
  // Written as a negated test so that NaN, which fails every comparison, also becomes 1.
  if (!(ratio > 0.0 && ratio <= MaxRatio)) ratio = 1.0;
  if (width == FWidth && height == FHeight && ratio == FRatio) return;
  FWidth = width;
  FHeight = height;
  FRatio = ratio;
  // Ratio and scale go in before the resize, whose fresh image then takes on the new ratio.
  Device.SetDevicePixelRatio(ratio);
  Device.SetTextScale(ratio);
  Device.Resize(Narrow(Edge(width)), Narrow(Edge(height)));
  // The image canvas's pen follows the new ratio.
  Device.SetPenWidth(Unscaled() ? FPenWidth : Thickness(FPenWidth));
  // At a ratio of 1 LineTo relies on Device's own pen position, which scaled drawing does not keep
  // up to date.
  if (Unscaled()) Device.MoveTo(FPenX, FPenY);
}

// At a ratio of 1.25 the edges 0 to 4 land on 0, 1, 3, 4 and 5, so the second pixel is two device
// pixels wide. The clamp comes before the cast, because casting a double beyond the integer range
// is undefined.
std::int64_t TScaledCanvas::Edge(std::int64_t v) const {
  if (Unscaled()) return std::clamp(v, -DeviceLimit, DeviceLimit);
  const double edge = std::floor(static_cast<double>(v) * FRatio + 0.5);
  return static_cast<std::int64_t>(std::clamp(edge, -static_cast<double>(DeviceLimit), static_cast<double>(DeviceLimit)));
}

// Scales both edges, not the width: at 1.5 a pixel at x = 1 runs from 2 to 3 and is one device
// pixel wide, where 1 * 1.5 would round to 2.
QRect TScaledCanvas::DeviceRect(const QRect& rect) const {
  const std::int64_t left = Edge(rect.x()), top = Edge(rect.y());
  const std::int64_t right = Edge(std::int64_t{rect.x()} + rect.width());
  const std::int64_t bottom = Edge(std::int64_t{rect.y()} + rect.height());
  return QRect(Narrow(left), Narrow(top), Narrow(right - left), Narrow(bottom - top)) & Image().rect();
}

// A width of 1 gives 1 at a ratio of 1.25 and 2 at 1.5.
int TScaledCanvas::Thickness(int width) const {
  return std::max(1, static_cast<int>(std::lround(std::max(width, 1) * FRatio)));
}

// At a ratio of 2, pixel 5 covers the device pixels 10 and 11, and the result is 10 + 2 / 2 = 11.
int TScaledCanvas::Centre(std::int64_t v) const { return Narrow(Edge(v) + Thickness(1) / 2); }

// Borrows Device's brush, as lines fill with the pen colour, and puts FBrushColor back for the
// next FillRect.
void TScaledCanvas::FillDevice(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                               TColor color) {
  Device.SetBrushColor(color);
  Device.FillRect(Narrow(left), Narrow(top), Narrow(right), Narrow(bottom));
  Device.SetBrushColor(FBrushColor);
}

// Font settings go to both canvases; if they differed, text would be drawn in one font and centred
// by the measure of another.
void TScaledCanvas::SetFontFamily(const QString& family) {
  Device.SetFontFamily(family);
  Metrics.SetFontFamily(family);
}

void TScaledCanvas::SetTextColor(TColor color) { Device.SetTextColor(color); }

void TScaledCanvas::SetPenColor(TColor color) {
  FPenColor = color;
  Device.SetPenColor(color);
}

void TScaledCanvas::SetPenWidth(int width) {
  FPenWidth = width;
  Device.SetPenWidth(Unscaled() ? width : Thickness(width));
}

void TScaledCanvas::SetBrushColor(TColor color) {
  FBrushColor = color;
  Device.SetBrushColor(color);
}

void TScaledCanvas::SetFontSize(int points) {
  Device.SetFontSize(points);
  Metrics.SetFontSize(points);
}

void TScaledCanvas::SetFontBold(bool bold) {
  Device.SetFontBold(bold);
  Metrics.SetFontBold(bold);
}

void TScaledCanvas::MoveTo(int x, int y) {
  FPenX = x;
  FPenY = y;
  if (Unscaled()) Device.MoveTo(x, y);
}

void TScaledCanvas::LineTo(int x, int y) {
  const std::int64_t x0 = FPenX, y0 = FPenY;
  FPenX = x;
  FPenY = y;
  if (Unscaled()) {
    Device.LineTo(x, y);
    return;
  }
  // A one-pixel line along a row or a column covers whole pixels, the end pixel left out:
  // it is a rectangle, and its ends follow the edge rule like those of the bars.
  if (FPenWidth <= 1 && (x0 == x || y0 == y)) {
    // A line without length draws nothing, as on the image canvas.
    if (x0 == x && y0 == y) return;
    const int thickness = Thickness(1);
    if (y0 == y) {
      // Going backwards the start pixel is painted and the end one is not: from 5 to 2 the pixels
      // are 3, 4 and 5, so first is 3 and end is 6.
      const std::int64_t first = x > x0 ? x0 : std::int64_t{x} + 1;
      const std::int64_t end = x > x0 ? x : x0 + 1;
      FillDevice(Edge(first), Edge(y0), Edge(end), Edge(y0) + thickness, FPenColor);
    } else {
      const std::int64_t first = y > y0 ? y0 : std::int64_t{y} + 1;
      const std::int64_t end = y > y0 ? y : y0 + 1;
      FillDevice(Edge(x0), Edge(first), Edge(x0) + thickness, Edge(end), FPenColor);
    }
    return;
  }
  // Slanted lines (arrow heads) and wide lines (the graph) are drawn at the device's
  // resolution between the pixels' centres.
  Device.SetPenWidth(Thickness(FPenWidth));
  Device.MoveTo(Centre(x0), Centre(y0));
  Device.LineTo(Centre(x), Centre(y));
}

void TScaledCanvas::FillRect(int left, int top, int right, int bottom) {
  if (Unscaled()) {
    Device.FillRect(left, top, right, bottom);
    return;
  }
  // Edge keeps the order of every pair, so the image canvas sorts them as before.
  Device.FillRect(Narrow(Edge(left)), Narrow(Edge(top)), Narrow(Edge(right)), Narrow(Edge(bottom)));
}

void TScaledCanvas::FrameRect(int left, int top, int right, int bottom) {
  if (Unscaled()) {
    Device.FrameRect(left, top, right, bottom);
    return;
  }
  const std::int64_t l = std::min(left, right), r = std::max(left, right);
  const std::int64_t t = std::min(top, bottom), b = std::max(top, bottom);
  if (l == r || t == b) return;
  // Each side fills its strip from edge to edge, not Thickness(1) across, so a box filled one
  // pixel further in meets the frame without a gap.
  FillDevice(Edge(l), Edge(t), Edge(r), Edge(t + 1), FBrushColor);
  FillDevice(Edge(l), Edge(b - 1), Edge(r), Edge(b), FBrushColor);
  FillDevice(Edge(l), Edge(t), Edge(l + 1), Edge(b), FBrushColor);
  FillDevice(Edge(r - 1), Edge(t), Edge(r), Edge(b), FBrushColor);
}

void TScaledCanvas::TextOut(int x, int y, const std::string& text) {
  if (Unscaled()) {
    Device.TextOut(x, y, text);
    return;
  }
  const std::int64_t left = Edge(x), top = Edge(y);
  const std::int64_t right = Edge(std::int64_t{x} + Metrics.TextWidth(text));
  const std::int64_t bottom = Edge(std::int64_t{y} + Metrics.TextHeight(text));
  // The classic cell's background, then the tall glyphs in its middle on the same colour.
  FillDevice(left, top, right, bottom, FBrushColor);
  // Negative when the tall text is larger than the cell; the text then sticks out about equally on
  // both sides.
  const std::int64_t spareWidth = (right - left) - Device.TextWidth(text);
  const std::int64_t spareHeight = (bottom - top) - Device.TextHeight(text);
  Device.TextOut(Narrow(left + spareWidth / 2), Narrow(top + spareHeight / 2), text);
}

int TScaledCanvas::TextWidth(const std::string& text) {
  return Unscaled() ? Device.TextWidth(text) : Metrics.TextWidth(text);
}

int TScaledCanvas::TextHeight(const std::string& text) {
  return Unscaled() ? Device.TextHeight(text) : Metrics.TextHeight(text);
}
