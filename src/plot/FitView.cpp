#include "plot/FitView.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// One axis of a view as x sees it: the ticks run from Left to Left + Units.
struct TAxisFit {
  std::int32_t Units;
  std::int32_t Left;
};

// The unit counts of the halving and doubling ladder, ascending.
const std::vector<std::int32_t>& Ladder() {
  static const std::vector<std::int32_t> ladder = [] {
    std::vector<std::int32_t> units;
    for (std::int32_t base : {1, 5})
      for (std::int32_t u = base; u <= MaxUnits; u *= 2) units.push_back(u);
    std::sort(units.begin(), units.end());
    return units;
  }();
  return ladder;
}

// The ends reachable with units are the multiples of this step: a quarter of the units'
// power of two, at least 1 (the pan step of 2^k units, and of 5 * 2^k units after halving).
std::int32_t EndStep(std::int32_t units) {
  const int twos = std::countr_zero(static_cast<std::uint32_t>(units));
  return twos >= 2 ? std::int32_t{1} << (twos - 2) : 1;
}

bool OnLadder(std::int32_t units) {
  if (units < 1 || units > MaxUnits) return false;
  const std::uint32_t odd = static_cast<std::uint32_t>(units) >> std::countr_zero(static_cast<std::uint32_t>(units));
  return odd == 1 || odd == 5;
}

long double RoundHalfUp(long double value) { return std::floor(value + 0.5L); }

// The fewest ladder units whose axis [Left; Left + Units] holds [low; high], with the
// reachable Left that centres the range best; nothing when no axis within the bounds does.
std::optional<TAxisFit> FitAxis(long double low, long double high) {
  constexpr long double Reach = static_cast<long double>(MaxEndValue) + MaxUnits;
  if (!(low <= high) || low < -Reach || high > Reach) return std::nullopt;  // NaN fails the first test
  for (const std::int32_t units : Ladder()) {
    const long double step = EndStep(units);
    const long double lowest = std::max(std::ceil((high - units) / step), std::ceil(-MaxEndValue / step));
    const long double highest = std::min(std::floor(low / step), std::floor(MaxEndValue / step));
    if (lowest > highest) continue;
    const long double centred = RoundHalfUp((low + high - units) / 2 / step);
    const long double multiple = std::clamp(centred, lowest, highest);
    return TAxisFit{units, static_cast<std::int32_t>(multiple * step)};
  }
  return std::nullopt;
}

// Where more of the range lies beyond a quantile than this many times the range within it, the
// graph runs off to infinity there (a pole) and the view is cut at the quantile.
constexpr long double PoleFactor = 4;
// The share of the sampled values each cut may leave out.
constexpr double CutShare = 0.02;
// The rows one label of the y-axis takes with room to the next (8-point digits are 11 high).
constexpr int LabelRows = 15;
constexpr long double ShrinkFactor = 0.8L;

// The range of the values the view is to hold, 0 included, since the bars stand on the x-axis:
// all of them where the graph is bounded; where a tail runs off far beyond the rest (a pole),
// cut at the quantile of CutShare of the values on that side, as plotters cut.
struct TBoundedRange {
  long double Lowest = 0, Highest = 0;
  bool Cut = false;  // a tail was cut off
};

TBoundedRange BoundedRange(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t cut = static_cast<std::size_t>(CutShare * static_cast<double>(values.size()));
  const long double lowQuantile = std::min(0.0, values[cut]);
  const long double highQuantile = std::max(0.0, values[values.size() - 1 - cut]);
  const long double spread = highQuantile - lowQuantile;
  const long double lowest = std::min(0.0, values.front());
  const long double highest = std::max(0.0, values.back());
  const bool cutLow = lowQuantile - lowest > PoleFactor * spread;
  const bool cutHigh = highest - highQuantile > PoleFactor * spread;
  return {cutLow ? lowQuantile : lowest, cutHigh ? highQuantile : highest, cutLow || cutHigh};
}

} // namespace

bool ReachableEnd(std::int32_t units, std::int32_t end) {
  return OnLadder(units) && end >= -MaxEndValue && end <= MaxEndValue && end % EndStep(units) == 0;
}

std::optional<TViewState> FitView(const TViewState& view, double a, double b, int width, int height,
                                  const TValueAt& valueAt) {
  if (!std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
  const long double low = std::min(a, b), high = std::max(a, b);
  const std::optional<TAxisFit> x = FitAxis(low, high);
  if (!x) return std::nullopt;
  TViewState fitted = view;
  fitted.XUnits = x->Units;
  fitted.XLeft = x->Left;
  DeriveScales(fitted, width, height);

  // The graph over [a; b] about once per pixel column it takes, both ends included.
  const long double columns = std::max<long double>(0, (high - low) * fitted.XPixPerUnit);
  const int steps = static_cast<int>(std::clamp<long double>(std::ceil(columns), 64, 4096));
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const double point = i == steps ? static_cast<double>(high) : static_cast<double>(low + (high - low) * i / steps);
    bool failed = false;
    const double value = valueAt(point, failed);
    if (failed || !std::isfinite(value)) continue;
    values.push_back(value);
  }
  const bool defined = !values.empty();
  auto [lowest, highest, cut] = BoundedRange(values);
  // y runs downwards from YTop: the x fit of the mirrored range gives -YTop.
  std::optional<TAxisFit> y = defined ? FitAxis(-highest, -lowest) : std::nullopt;
  // Where a pole was cut, the graph leaves the view anyway: the range shrinks until every unit
  // of the axis has room for its label.
  const std::int32_t readable = std::max(1, (height - 2 * fitted.MarginY - 4) / LabelRows);
  for (int shrink = 0; cut && y && y->Units > readable && shrink < 32; ++shrink) {
    lowest *= ShrinkFactor;
    highest *= ShrinkFactor;
    y = FitAxis(-highest, -lowest);
  }
  if (y) {
    fitted.YUnits = y->Units;
    fitted.YTop = -y->Left;
  }
  DeriveScales(fitted, width, height);
  return fitted;
}
