#include "sums/PartitionEnds.h"

#include <algorithm>
#include <cmath>
#include <limits>

double TPartitionEnds::StepLiterally() {
  if (FKnownEnds == 0) {
    // A run has just ended: its last two ends are known exactly.
    FPrevious = FEnd - FStep;
    FKnownEnds = 2;
  }
  FBeforePrevious = FPrevious;
  FPrevious = FEnd;
  FEnd = static_cast<double>(FEnd + FWidth);
  ++FKnownEnds;
  if (FKnownEnds >= 3) StartRun();
  return FEnd;
}

void TPartitionEnds::Walk(double* out, std::int64_t count) {
  while (count > 0) {
    if (FRun == 0) {
      const double end = StepLiterally();
      if (out) *out++ = end;
      --count;
      continue;
    }
    const std::int64_t take = std::min(FRun, count);
    if (out) {
      // The factor counts in doubles (exact up to 2^53), four ends at a time: converting an
      // integer for every end would chain each conversion to the one before.
      const double base = FEnd, step = FStep;
      std::int64_t i = 0;
      double factor = 1;
      for (; i + 4 <= take; i += 4, factor += 4) {
        out[i] = base + factor * step;
        out[i + 1] = base + (factor + 1) * step;
        out[i + 2] = base + (factor + 2) * step;
        out[i + 3] = base + (factor + 3) * step;
      }
      for (; i < take; ++i, factor += 1) out[i] = base + factor * step;
      out += take;
    }
    JumpInRun(take);
    count -= take;
  }
}

// Starts a run after three literal ends: inside one binade, clear of its edges, the step from
// the third end on is constant and every end of the run is an exact double sum.
// Why this is exact: docs/exactness.md, "Partition ends".
void TPartitionEnds::StartRun() {
  const double x1 = FBeforePrevious, x2 = FPrevious, x3 = FEnd;
  if (x3 == x2) {
    // The width is lost in the rounding: every further end equals this one.
    FStep = 0;
    FRun = std::numeric_limits<std::int64_t>::max();
    FKnownEnds = 0;
    return;
  }
  if (x1 == 0 || x3 == 0 || !std::isfinite(x1) || !std::isfinite(x3)) return;
  if (std::signbit(x1) != std::signbit(x3)) return;
  int exponent1 = 0, exponent3 = 0;
  std::frexp(x1, &exponent1);
  std::frexp(x3, &exponent3);
  if (exponent1 != exponent3) return;
  // Keep every end of the run, and its 80-bit sum, clear of the binade's edges.
  const long double bottom = std::ldexp(1.0L, exponent3 - 1);
  const long double top = std::ldexp(1.0L, exponent3);
  const long double spacing = std::max(std::ldexp(1.0L, exponent3 - 53), std::ldexp(1.0L, -1074));
  const long double step = static_cast<long double>(x3) - x2;
  const long double margin = 2 * std::fabs(FWidth) + 2 * std::fabs(step) + 4 * spacing;
  const long double low = bottom + margin, high = top - margin;
  const long double m1 = std::fabs(static_cast<long double>(x1)), m3 = std::fabs(static_cast<long double>(x3));
  if (m1 < low || m1 > high || m3 < low || m3 > high) return;
  // Ends move away from zero when the step has the sign of the ends.
  const bool outwards = std::signbit(step) == std::signbit(x3);
  const long double room = outwards ? high - m3 : m3 - low;
  const long double steps = std::floor(room / std::fabs(step)) - 2;
  if (steps < 1) return;
  FStep = static_cast<double>(step);
  FRun = steps >= 9.0e18L ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(steps);
  FKnownEnds = 0;
}

// Within a run the ends are Current() + j * step exactly, so the count before the threshold
// follows from one division; the estimate is then checked against the exact ends around it.
std::int64_t TPartitionEnds::SkipBefore(double threshold, bool increasing, std::int64_t limit) {
  auto before = [&](double end) { return increasing ? end < threshold : end > threshold; };
  std::int64_t skipped = 0;
  while (skipped < limit) {
    if (FRun == 0) {
      const TPartitionEnds saved = *this;
      if (!before(Next())) {
        *this = saved;
        return skipped;
      }
      ++skipped;
      continue;
    }
    const std::int64_t most = std::min(FRun, limit - skipped);
    std::int64_t count = 0;
    if (FStep == 0) {
      count = before(FEnd) ? most : 0;
    } else {
      // The threshold lies about q steps ahead; the q-th end is the first one not before it.
      const long double q = (static_cast<long double>(threshold) - FEnd) / FStep;
      if (q >= static_cast<long double>(most) + 1)
        count = most;
      else if (q > 0)
        count = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(q)) - 1, 0, most);
      while (count < most && before(RunEnd(count + 1))) ++count;
      while (count > 0 && !before(RunEnd(count))) --count;
    }
    JumpInRun(count);
    skipped += count;
    if (count < most) return skipped;
  }
  return skipped;
}
