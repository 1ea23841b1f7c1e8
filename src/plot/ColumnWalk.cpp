#include "plot/ColumnWalk.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace {

// Doubles in their numeric order as integers: -0 and +0 share the key 0, infinities lie at
// the ends. No NaN reaches here.
std::int64_t KeyOf(double x) {
  const auto bits = std::bit_cast<std::int64_t>(x);
  return bits >= 0 ? bits : -(bits & std::numeric_limits<std::int64_t>::max());
}

double DoubleOf(std::int64_t key) {
  if (key >= 0) return std::bit_cast<double>(key);
  return std::bit_cast<double>(static_cast<std::int64_t>(static_cast<std::uint64_t>(-key) | (std::uint64_t{1} << 63)));
}

const std::int64_t InfinityKey = KeyOf(std::numeric_limits<double>::infinity());

} // namespace

TColumnWalk::TColumnWalk(const TViewState& view, double x, bool increasing) : FView(view), FIncreasing(increasing) {
  Advance(x);
}

void TColumnWalk::Advance(double x) {
  FColumn = ColumnOf(FView, x);
  FPosition = x;
  FThreshold = Search(x, FColumn);
}

// Searches the keys in the walking direction (a key times the direction grows along the
// way): from an estimate of the pixel boundary, gallop to bracket the first key beyond the
// column, then bisect. Usually a handful of mappings. ColumnOf never turns back along the way,
// so beyond the latest column is the same as off it.
double TColumnWalk::Search(double x, std::int64_t column) const {
  constexpr double Never = std::numeric_limits<double>::quiet_NaN();
  const std::int32_t scale = FView.XPixPerUnit;
  const __int128 direction = FIncreasing ? 1 : -1;
  const __int128 start = direction * KeyOf(x);
  const __int128 end = InfinityKey;
  if (scale == 0 || start >= end) return Never;
  const bool columnGrows = (scale > 0) == FIncreasing;
  auto changed = [&](__int128 key) {
    const std::int64_t found = ColumnOf(FView, DoubleOf(static_cast<std::int64_t>(direction * key)));
    return columnGrows ? found > column : found < column;
  };

  // The column changes about where s*x + M - P passes the next half pixel.
  const long double boundary = static_cast<long double>(column) + (columnGrows ? 0.5L : -0.5L);
  const long double p = static_cast<long double>(std::int64_t{scale} * FView.XLeft);
  const double estimate = static_cast<double>((boundary - FView.MarginX + p) / scale);
  __int128 probe = direction * KeyOf(estimate);
  if (probe <= start) probe = start + 1;
  if (probe > end) probe = end;

  __int128 low = start;  // not changed
  __int128 high;         // changed
  if (changed(probe)) {
    high = probe;
    for (__int128 step = 1;; step *= 2) {
      const __int128 candidate = high - step;
      if (candidate <= low) break;
      if (!changed(candidate)) {
        low = candidate;
        break;
      }
      high = candidate;
    }
  } else {
    low = probe;
    for (__int128 step = 1;; step *= 2) {
      if (low == end) return Never;
      const __int128 candidate = end - low <= step ? end : low + step;
      if (changed(candidate)) {
        high = candidate;
        break;
      }
      low = candidate;
    }
  }
  while (high - low > 1) {
    const __int128 middle = low + (high - low) / 2;
    if (changed(middle))
      high = middle;
    else
      low = middle;
  }
  return DoubleOf(static_cast<std::int64_t>(direction * high));
}
