#include "app/PictureScale.h"

#include <QByteArray>

#include <charconv>
#include <cmath>

#include "app/CommandLineTexts.h"

namespace {

// Pixels of side at scale, by the edge rule of the window's surface.
long long ScaledSide(double scale, int side) { return static_cast<long long>(std::floor(side * scale + 0.5)); }

} // namespace

bool ReadPictureScale(const std::string& text, double& scale) {
  std::string number = text;
  for (char& c : number)
    if (c == ',') c = '.';
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The end check refuses trailing characters as in "2x", and the negated range also refuses NaN;
  // scale is then left unchanged.
  if (error != std::errc() || end != number.data() + number.size() || !(value >= 1 && value <= MaxPictureScale))
    return false;
  scale = value;
  return true;
}

std::string PictureScaleError(double scale, int width, int height, int maxSide) {
  const long long scaledWidth = ScaledSide(scale, width), scaledHeight = ScaledSide(scale, height);
  if (scaledWidth <= maxSide && scaledHeight <= maxSide) return {};
  return ScaleTooLargeText(scaledWidth, scaledHeight, maxSide);
}

void UsePictureScale(double scale) {
  // The offscreen platform's screen has the ratio 1; only these could change it.
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
  // 17 significant digits bring the same double back when the text is read.
  qputenv("QT_SCALE_FACTOR", QByteArray::number(scale, 'g', 17));
}
