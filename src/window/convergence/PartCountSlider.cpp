#include "window/convergence/PartCountSlider.h"

#include <cmath>

std::int64_t SliderPartCount(int position) {
  if (position <= 0) return SliderSmallestPartCount;
  if (position >= SliderLastPosition) return SliderLargestPartCount;
  const int linearEnd = static_cast<int>(SliderLinearPartCount - SliderSmallestPartCount);
  if (position <= linearEnd) return SliderSmallestPartCount + position;
  // From 100 up by a factor of 100 over the logarithmic steps; each step adds at least
  // 100 * (10^(1/100) - 1) > 2, so rounding keeps the n apart.
  const double step = static_cast<double>(position - linearEnd);
  const double factor = std::pow(10.0, 2.0 * step / SliderLogarithmicSteps);
  return std::llround(static_cast<double>(SliderLinearPartCount) * factor);
}

int SliderPosition(std::int64_t n) {
  int low = 0, high = SliderLastPosition;
  // The first position whose n is not below n.
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (SliderPartCount(middle) < n)
      low = middle + 1;
    else
      high = middle;
  }
  if (low > 0 && n - SliderPartCount(low - 1) <= SliderPartCount(low) - n) return low - 1;
  return low;
}
