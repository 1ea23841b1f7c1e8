#include "convergence/MissedExtremes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "integral/IntegralTerm.h"
#include "sums/Sampler.h"

namespace {

// Points looked at on a strip where the enclosure leaves room beyond the samples.
constexpr int SearchPoints = 256;
// A value counts as beyond a sampled one only when it clears the rounding of both.
constexpr long double Margin = 1e-9L;
// The evaluations one question may take at most.
constexpr std::int64_t Budget = 4'000'000;

bool Beyond(long double value, long double sampled, bool above) {
  const long double clearance = Margin * std::max(1.0L, std::fabs(sampled));
  return above ? value > sampled + clearance : value < sampled - clearance;
}

// Whether the strip [left; right] holds a value beyond its sampled extremes.
bool MissesAnExtreme(TTermPoints& points, long double left, long double right, std::int32_t samples) {
  long double largest = -std::numeric_limits<long double>::infinity();
  long double smallest = std::numeric_limits<long double>::infinity();
  for (std::int32_t i = 0; i < samples; ++i) {
    const long double x = left + (right - left) * i / (samples - 1);
    long double value = 0;
    if (!points.Value(x, value)) return false;  // an undefined sample: not a question of extremes
    largest = std::max(largest, value);
    smallest = std::min(smallest, value);
  }
  const TEnclosure enclosure = points.Enclose(left, right);
  if (enclosure.MayFail || enclosure.MustFail) return false;
  const bool roomAbove = Beyond(enclosure.Values.Hi, largest, true);
  const bool roomBelow = Beyond(enclosure.Values.Lo, smallest, false);
  if (!roomAbove && !roomBelow) return false;
  for (int i = 1; i < SearchPoints; ++i) {
    const long double x = left + (right - left) * i / SearchPoints;
    long double value = 0;
    if (!points.Value(x, value)) continue;
    if ((roomAbove && Beyond(value, largest, true)) || (roomBelow && Beyond(value, smallest, false))) return true;
  }
  return false;
}

} // namespace

std::optional<std::int64_t> FirstPartCountMissingAnExtreme(const TIntegralTerm& term, double a, double b,
                                                           const std::atomic<bool>* cancel, std::int64_t largest) {
  if (!(a != b) || !std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
  const long double low = std::min(a, b), high = std::max(a, b);
  TTermPoints points(term, cancel, Budget);
  try {
    for (std::int64_t n = 2; n <= largest; n *= 2) {
      const std::int32_t samples = SamplesForPartCount(n);
      for (std::int64_t i = 0; i < n; ++i) {
        const long double left = low + (high - low) * i / n;
        const long double right = low + (high - low) * (i + 1) / n;
        if (MissesAnExtreme(points, left, right, samples)) return n;
      }
    }
  } catch (const EIntegralExhausted&) {
    // Out of evaluations: nothing found so far, nothing claimed.
  } catch (const EIntegralCancelled&) {
  }
  return std::nullopt;
}

std::string MissedExtremeText(std::int64_t n) {
  return "Für n = " + std::to_string(n) +
         " sind Obersumme und Untersumme nicht die wahre Ober- und Untersumme: f(x) nimmt zwischen den "
         "Stützstellen größere oder kleinere Werte an, als die Streifen zeigen.";
}
