#include "integral/IntegralPieces.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "integral/EndModel.h"
#include "integral/IntegralTerm.h"

namespace {

// Parts of [a; b] narrower than 2^-40 of it are not halved further: they form the clusters.
constexpr int Halvings = 40;
// More clusters than this is more than a classroom term has on an interval: a term that
// oscillates too fast to be split.
constexpr std::size_t MaxClusters = 1000;
// A cluster wider than this many of the smallest parts is a region where the term is too
// rough to be split (sin(1/x) near 0 when its zeros are asked for).
constexpr long double MaxClusterParts = 64;
// Steps of the search for the smallest critical quantity in a cluster: a third of the way
// goes each step, out of at most 2^80 numbers.
constexpr int SearchSteps = 160;

// Parts of [a; b] narrower than 2^-12 of it whose enclosure straddles 0 are narrowed by the
// mean-value form (TTermPoints::Centered) before they count as a possible zero.
constexpr int CenteredHalvings = 12;
// Guessed points at most for one zero, most need a handful.
constexpr int GuessSteps = 64;

// A part whose values are known within this many enclosures of a point is as sharp as the
// rounding lets it be.
constexpr long double BlurredPoints = 16;
// ... where a point's enclosure is at most this part of the part's plain enclosure: the
// dependency of the operands makes that wide, not the rounding (sin(1/x) near 0, whose
// points may be anywhere in [-1; 1]).
constexpr long double SharpPoint = 0x1p-16L;
// ... and at least this part of it: narrower is the enclosure of an exact value (4 - x^2 at
// 2, a simple zero on an end), not a blur.
constexpr long double ExactPoint = 0x1p-64L;
// The form of the second order and Blurred are tried while their failures stay within this
// many plus four times their successes.
constexpr int SecondTries = 64;

// The term's own value as the critical quantity, for its zeros.
constexpr std::int32_t ValueWatch = -2;
// A part where all of |f| over it lies below this share of the integral of |f| over [a; b]
// needs no break for the area, whatever its sign: the cells there count its other sign at
// no visible cost. Touching zeros that the rounding blurs over many parts end here.
constexpr long double NegligibleShare = 0x1p-66L;
// A part whose sign is in doubt at most this many of its widths away from a rough break
// takes the model of the term in the distance to that break for its sign: next to a point
// where the term is undefined but bounded (ctg(x) - 1/x at 0) interval arithmetic loses the
// sign to cancellation on ever narrower parts, and halving them cost all the evaluations of
// the computation, where the model keeps -x/3.
constexpr long double ModelReach = 4;

// Adjacent tiny parts that the enclosure could not vouch for, and what made the first one
// rough.
struct TCluster {
  long double Lo = 0, Hi = 0;
  std::int32_t Watch = -1;  // an operation, ValueWatch, or -1 when nothing can be followed
  // Only the term's sign is in doubt in it: the term is smooth and defined there.
  bool SignOnly = true;
  // Too wide (a touching zero that the rounding blurs, x^2-2*x+1 near 1) for a break point:
  // the cells there bound the part of the other sign instead.
  bool Loose = false;
};

// The enclosure of the critical quantity at the point x.
TRange CriticalAt(TTermPoints& points, long double x, std::int32_t watch) {
  if (watch == ValueWatch) return points.Enclose(x, x).Values;
  return points.Enclose(x, x, watch).Critical;
}

int SignOf(TRange c) { return c.Lo > 0 ? 1 : c.Hi < 0 ? -1 : 0; }

// How far the critical quantity stays from 0: 0 when it may be 0.
long double Distance(TRange c) { return c.Lo > 0 ? c.Lo : c.Hi < 0 ? -c.Hi : 0.0L; }

long double Midpoint(long double lo, long double hi) { return lo + (hi - lo) / 2; }

// The position of x among all 80-bit numbers, counted from 0 with the sign of x: the
// significand below its leading bit, above it the biased exponent, which is 0 for subnormal
// numbers (whose leading bit is 0, so that their keys continue those of the normal ones).
using TKey = __int128;

TKey KeyOf(long double x) {
  static_assert(sizeof(long double) >= 10 && LDBL_MANT_DIG == 64);
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, &x, 8);
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  const std::uint64_t exponent = signAndExponent & 0x7FFF;
  const TKey magnitude = exponent == 0 ? TKey(significand)
                                       : (TKey(exponent) << 63) + TKey(significand & ~(std::uint64_t{1} << 63));
  return (signAndExponent & 0x8000) ? -magnitude : magnitude;
}

long double FromKey(TKey key) {
  const bool negative = key < 0;
  const TKey magnitude = negative ? -key : key;
  const std::uint64_t exponent = static_cast<std::uint64_t>(magnitude >> 63);
  std::uint64_t significand = static_cast<std::uint64_t>(magnitude & ((TKey(1) << 63) - 1));
  if (exponent != 0) significand |= std::uint64_t{1} << 63;
  const std::uint16_t signAndExponent = static_cast<std::uint16_t>(exponent | (negative ? 0x8000u : 0u));
  long double x = 0;
  std::memcpy(&x, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &signAndExponent, 2);
  return x;
}

// The point at fraction part/parts of the way from lo to hi in the order of the 80-bit
// numbers: halving that way reaches neighbouring numbers in at most 80 steps, near 0 too.
long double Along(long double lo, long double hi, int part, int parts) {
  const TKey from = KeyOf(lo), to = KeyOf(hi);
  return FromKey(from + (to - from) / parts * part);
}

// The point of a cluster where the term changes its pieces: where the critical quantity
// changes its sign, found by halving; where it only touches 0 (a double root under a
// divisor, say), the point where it comes closest to 0.
long double BreakIn(TTermPoints& points, const TCluster& cluster) {
  if (cluster.Watch == -1) return Midpoint(cluster.Lo, cluster.Hi);
  const int left = SignOf(CriticalAt(points, cluster.Lo, cluster.Watch));
  if (left == 0) return cluster.Lo;
  const int right = SignOf(CriticalAt(points, cluster.Hi, cluster.Watch));
  if (right == 0) return cluster.Hi;
  long double lo = cluster.Lo, hi = cluster.Hi;
  if (left != right) {
    for (;;) {
      const long double middle = Along(lo, hi, 1, 2);
      if (middle <= lo || middle >= hi) return hi;
      const int sign = SignOf(CriticalAt(points, middle, cluster.Watch));
      if (sign == 0) return middle;
      (sign == left ? lo : hi) = middle;
    }
  }
  for (int step = 0; step < SearchSteps; ++step) {
    const long double first = Along(lo, hi, 1, 3), second = Along(lo, hi, 2, 3);
    if (!(lo < first && first < second && second < hi)) break;
    const long double d1 = Distance(CriticalAt(points, first, cluster.Watch));
    if (d1 == 0) return first;
    const long double d2 = Distance(CriticalAt(points, second, cluster.Watch));
    if (d2 == 0) return second;
    (d1 < d2 ? hi : lo) = d1 < d2 ? second : first;
  }
  return Along(lo, hi, 1, 2);
}

// The cluster around the one zero of a smooth term on [lo; hi], whose ends have opposite
// signs: a slope of one sign there has proven that no other zero lies in it. Any narrower
// part whose ends keep the two signs holds that zero; the regula falsi (the Illinois form,
// which halves the value kept twice so that both ends move) guesses the next point from
// the values at the ends, the enclosure of the point decides its sign. It takes some bits
// each step where a halving takes one; BreakIn halves the last few numbers.
TCluster ZeroCluster(TTermPoints& points, long double lo, long double hi) {
  const TRange atLo = points.Enclose(lo, lo).Values, atHi = points.Enclose(hi, hi).Values;
  const int left = SignOf(atLo);
  long double valueLo = Midpoint(atLo.Lo, atLo.Hi), valueHi = Midpoint(atHi.Lo, atHi.Hi);
  int moved = 0;  // the end that the last step moved: -1 the lower, 1 the upper
  for (int step = 0; step < GuessSteps && KeyOf(hi) - KeyOf(lo) > 2; ++step) {
    long double x = hi - valueHi * ((hi - lo) / (valueHi - valueLo));
    if (!(lo < x && x < hi)) x = Along(lo, hi, 1, 2);
    const TRange value = points.Enclose(x, x).Values;
    const int sign = SignOf(value);
    // BreakIn takes a point where the sign is in doubt as the break, as here.
    if (sign == 0) return {x, x, ValueWatch, true};
    const long double guess = Midpoint(value.Lo, value.Hi);
    if (sign == left) {
      lo = x, valueLo = guess;
      if (moved == -1) valueHi /= 2;
      moved = -1;
    } else {
      hi = x, valueHi = guess;
      if (moved == 1) valueLo /= 2;
      moved = 1;
    }
  }
  return {lo, hi, ValueWatch, true};
}

// The rough break nearest to [lo; hi] among breaks (increasing), within ModelReach of its
// widths, or false.
bool NearRoughBreak(const std::vector<TBreak>& breaks, long double lo, long double hi, TBreak& near) {
  const auto after = std::lower_bound(breaks.begin(), breaks.end(), hi, [](const TBreak& b, long double x) { return b.X < x; });
  const long double reach = ModelReach * (hi - lo);
  long double best = Interval::Infinity;
  if (after != breaks.end() && after->Rough && after->X - hi <= reach) best = after->X - hi, near = *after;
  if (after != breaks.begin()) {
    const TBreak& before = *(after - 1);
    if (before.Rough && before.X <= lo && lo - before.X <= reach && lo - before.X < best) best = lo - before.X, near = before;
  }
  return best < Interval::Infinity;
}

// The width of a point's enclosure where the value is lost in it (its sign unknown, or
// nearer to 0 than the enclosure is wide), else 0.
long double LostIn(TRange value) {
  const long double width = value.Hi - value.Lo;
  return SignOf(value) == 0 || Distance(value) < width ? width : 0;
}

// Whether the term over [lo; hi] is known about as well as its rounding at a point allows,
// and still of doubtful sign: the value at an end is lost in an enclosure of the width lost
// (LostIn), which is far narrower than the part's plain enclosure values; the values
// narrowed by the form of the second order lie within a few such widths; and the slope may
// vanish. That is the mark of a zero that the rounding blurs: at a simple zero the slope over
// a narrow part keeps one sign, and where f varies (sin(1/x) near 0) the part's values are
// far wider than a point's.
// monotone is set where the slope keeps one sign, which the halves of the part inherit.
bool Blurred(TTermPoints& points, long double lo, long double hi, TRange values, long double lost, const TRange* slope,
             bool& monotone) {
  const long double plain = values.Hi - values.Lo;
  if (!(lost >= ExactPoint * plain && lost <= SharpPoint * plain)) return false;
  TRange own;
  if (!slope) {
    if (!points.Slope(lo, hi, own)) return false;
    slope = &own;
  }
  monotone = !Interval::Contains(*slope, 0);
  if (monotone) return false;
  values = points.CenteredSecond(lo, hi, values);
  return values.Hi - values.Lo <= BlurredPoints * lost;
}

} // namespace

TRange ValuesFromEnd(const TIntegralTerm& term, long double end, long double lo, long double hi) {
  const bool left = end <= lo;
  const long double near = left ? lo - end : end - hi;
  const long double far = left ? hi - end : end - lo;
  // From t = 0 on, where sin and cos of a vanishing argument keep their series; the model then
  // holds on the distances of [lo; hi] as well, widened by their rounding.
  const TEndRange range{end, left, 0, far + std::fabs(far) * 0x1p-62L + LDBL_TRUE_MIN};
  const long double t1 = std::max(0.0L, near - std::fabs(near) * 0x1p-62L - LDBL_TRUE_MIN);
  std::vector<TEndModel> stack;
  const TEndModel model = ModelNearEnd(term, range, stack);
  if (!model.Valid) return {-Interval::Infinity, Interval::Infinity};
  const TRange values = ModelValues(model, t1, range.T2);
  return values.Lo <= values.Hi ? values : TRange{-Interval::Infinity, Interval::Infinity};
}

TRange SeriesValues(TTermPoints& points, long double lo, long double hi, TRange values) {
  if (values.Lo >= 0 || values.Hi <= 0) return values;
  const long double m = lo + (hi - lo) / 2;
  TTaylorSeries atM, overCell;
  if (!points.Taylor(m, m, atM) || !points.Taylor(lo, hi, overCell)) return values;
  using namespace Interval;
  TNotes s;
  // The offsets widened by their rounding.
  const long double below = m - lo, above = hi - m;
  const TRange offset{-(below + below * 0x1p-62L + LDBL_TRUE_MIN), above + above * 0x1p-62L + LDBL_TRUE_MIN};
  TRange sum = overCell[TaylorOrder];
  for (int k = TaylorOrder - 1; k >= 0; --k) sum = Add(atM[k], Mul(offset, sum, s), s);
  if (s.MayFail || !IsFinite(sum.Lo) || !IsFinite(sum.Hi)) return values;
  const TRange both{std::max(values.Lo, sum.Lo), std::min(values.Hi, sum.Hi)};
  return both.Lo <= both.Hi ? both : values;
}

TPieces FindPieces(TTermPoints& points, long double a, long double b, bool atZeros) {
  // The term's rough breaks, whose models may tell the sign next to them, found once a part
  // keeps its sign in doubt where its ends agree on one, or next to a rough cluster.
  std::vector<TBreak> rough;
  bool roughKnown = false;
  TPieces pieces;
  const long double smallest = std::ldexp(b - a, -Halvings);
  std::vector<TCluster> clusters;
  // The sign of the term at a part's ends, once known (Unknown before): a half shares an end
  // with its parent and one with its sibling, and enclosing a point costs as much as a part.
  constexpr int Unknown = 2;
  struct TPart {
    long double Lo, Hi;
    int LoSign = Unknown, HiSign = Unknown;
    long double LoLost = 0, HiLost = 0;  // LostIn at the ends, once their sign is known
    bool Monotone = false;               // the slope over a part holding it kept one sign
  };
  // The size of the integral of |f|, for the parts too small to need a break.
  long double scale = 0;
  if (atZeros)
    for (int i = 1; i < 16; ++i) {
      long double value;
      if (points.Value(a + (b - a) * i / 16, value)) scale += std::fabs(value) * (b - a) / 15;
    }
  std::vector<TPart> pending{{a, b}};
  int secondFailed = 0, secondServed = 0;
  while (!pending.empty()) {
    TPart part = pending.back();
    pending.pop_back();
    const auto signAt = [&points](long double x, int& known, long double& lost) {
      if (known == Unknown) {
        const TRange value = points.Enclose(x, x).Values;
        known = SignOf(value);
        lost = LostIn(value);
      }
      return known;
    };
    const TEnclosure e = points.Enclose(part.Lo, part.Hi);
    if (e.MustFail || e.MustOverflow) {
      pieces.Outcome = e.MustFail ? TPiecesOutcome::Undefined : TPiecesOutcome::Beyond;
      return pieces;
    }
    // Where the term keeps one sign (zeros included), |f| is f or -f.
    bool signMayChange = atZeros && e.Values.Lo < 0 && e.Values.Hi > 0;
    // Only parts this narrow, with a known sign at both ends: the dependency of the operands
    // only multiplies them there. With one sign at both ends (a simple zero changes it there)
    // the mean-value form may prove it kept; with two, a slope of one sign leaves exactly one
    // zero for ZeroCluster.
    const bool narrow = signMayChange && e.Clean() && part.Hi - part.Lo <= std::ldexp(b - a, -CenteredHalvings);
    const int endSigns =
        narrow ? signAt(part.Lo, part.LoSign, part.LoLost) * signAt(part.Hi, part.HiSign, part.HiLost) : 0;
    TRange slope;
    const bool haveSlope = endSigns != 0 && points.Slope(part.Lo, part.Hi, slope);
    if (haveSlope && !Interval::Contains(slope, 0)) part.Monotone = true;
    TRange values = e.Values;
    // A monotone term keeps the sign its two ends share, where the mean-value form may lose
    // it to the width of the slope; else the form of the second order may keep it next to a
    // zero of higher order, whose slope over the part is far wider than the term's value.
    if (haveSlope && endSigns > 0 && !Interval::Contains(slope, 0)) {
      signMayChange = false;
    } else if (haveSlope && endSigns > 0) {
      values = points.Centered(part.Lo, part.Hi, e.Values, slope);
      // This form and Blurred are tried until they have failed far more often than they
      // served: where the slope at a point cancels as well (cot x - 1/x near 0) they serve
      // nowhere.
      if (values.Lo < 0 && values.Hi > 0 && secondFailed <= SecondTries + 4 * secondServed) {
        values = points.CenteredSecond(part.Lo, part.Hi, values);
        ++(values.Lo < 0 && values.Hi > 0 ? secondFailed : secondServed);
      }
      signMayChange = values.Lo < 0 && values.Hi > 0;
    }
    TBreak near;
    const bool nextToRough = !clusters.empty() && !clusters.back().SignOnly &&
                             part.Lo - clusters.back().Hi <= ModelReach * (part.Hi - part.Lo);
    if (signMayChange && e.Clean() && ((haveSlope && endSigns > 0) || nextToRough) && !roughKnown) {
      TPieces without = FindPieces(points, a, b, false);
      if (without.Outcome != TPiecesOutcome::Pieces) return without;
      rough = std::move(without.Breaks);
      roughKnown = true;
    }
    if (signMayChange && e.Clean() && NearRoughBreak(rough, part.Lo, part.Hi, near)) {
      const TRange modelled = ValuesFromEnd(points.Term(), near.X, part.Lo, part.Hi);
      values = {std::max(values.Lo, modelled.Lo), std::min(values.Hi, modelled.Hi)};
      signMayChange = values.Lo < 0 && values.Hi > 0;
    }
    // The part that comes next and starts where this one ends (the right half after the left
    // one's subtree) shares that end.
    if (!pending.empty() && pending.back().Lo == part.Hi && part.HiSign != Unknown) {
      pending.back().LoSign = part.HiSign;
      pending.back().LoLost = part.HiLost;
    }
    if (e.Clean() && !signMayChange) continue;
    // A part next to a cluster already too wide for a break point, where only the sign is in
    // doubt, joins it whole: halving it down to the smallest parts would only widen that
    // cluster, at a cost of millions of enclosures where the blur is wide ((x-1)^4 expanded).
    if (e.Clean() && !clusters.empty() && clusters.back().Loose && clusters.back().Hi == part.Lo &&
        part.Hi - part.Lo <= std::ldexp(b - a, -CenteredHalvings)) {
      clusters.back().Hi = part.Hi;
      continue;
    }
    // A part whose sign is in doubt, without two signs at its ends, that is Blurred lies in a
    // zero the rounding blurs, one that f touches (x^4 - 4x^3 + 6x^2 - 4x + 1 near 1):
    // halving decides little there, and at the blur's edge, where the points' signs flicker,
    // every part would be halved down to the smallest. It breaks no piece: the cells bound
    // the part of the other sign.
    const long double lost = std::max(part.LoLost, part.HiLost);
    bool blurred = false;
    if (narrow && endSigns >= 0 && lost > 0 && !part.Monotone && clusters.size() < MaxClusters &&
        secondFailed <= SecondTries + 4 * secondServed) {
      blurred = Blurred(points, part.Lo, part.Hi, e.Values, lost, haveSlope ? &slope : nullptr, part.Monotone);
      ++(blurred ? secondServed : secondFailed);
    }
    if (blurred) {
      if (!clusters.empty() && clusters.back().Hi == part.Lo && clusters.back().SignOnly) {
        clusters.back().Hi = part.Hi;
        clusters.back().Loose = true;
      } else {
        clusters.push_back({part.Lo, part.Hi, ValueWatch, true, true});
      }
      continue;
    }
    // The zero's cluster comes straight from the guessed points; one that would touch the last
    // cluster, or pass the limit, is left to the halving, which joins or stops as there.
    if (haveSlope && endSigns < 0 && !Interval::Contains(slope, 0) && clusters.size() < MaxClusters &&
        (clusters.empty() || clusters.back().Hi < part.Lo)) {
      clusters.push_back(ZeroCluster(points, part.Lo, part.Hi));
      continue;
    }
    const auto negligible = [&](TRange v) { return (part.Hi - part.Lo) * std::max(-v.Lo, v.Hi) <= NegligibleShare * scale; };
    if (e.Clean() && negligible(values)) continue;
    // Where the signs of both ends are in doubt too (the rounding's blur inside [a; b]), the
    // mean-value form may show the part too small to matter, and the series about its
    // midpoint may prove the sign.
    if (narrow && endSigns == 0 && part.Lo != a && part.Hi != b && points.Slope(part.Lo, part.Hi, slope)) {
      values = points.Centered(part.Lo, part.Hi, e.Values, slope);
      if (negligible(values)) continue;
      values = SeriesValues(points, part.Lo, part.Hi, values);
      if (values.Lo >= 0 || values.Hi <= 0 || negligible(values)) continue;
    }
    const long double middle = Midpoint(part.Lo, part.Hi);
    if (part.Hi - part.Lo > smallest && part.Lo < middle && middle < part.Hi) {
      pending.push_back({middle, part.Hi, Unknown, part.HiSign, 0, part.HiLost, part.Monotone});
      pending.push_back({part.Lo, middle, part.LoSign, Unknown, part.LoLost, 0, part.Monotone});
      continue;
    }
    // Parts come in increasing order: a part that starts where the last cluster ends joins it.
    if (!clusters.empty() && clusters.back().Hi == part.Lo) {
      TCluster& cluster = clusters.back();
      cluster.Hi = part.Hi;
      cluster.SignOnly = cluster.SignOnly && e.Clean();
      if (cluster.Hi - cluster.Lo > MaxClusterParts * smallest) {
        if (!cluster.SignOnly) {
          pieces.Outcome = TPiecesOutcome::TooMany;
          return pieces;
        }
        cluster.Loose = true;
      }
      continue;
    }
    if (clusters.size() == MaxClusters) {
      // Beyond the limit the zeros break no more pieces: the cells bound the other sign.
      if (e.Clean()) continue;
      pieces.Outcome = TPiecesOutcome::TooMany;
      return pieces;
    }
    clusters.push_back({part.Lo, part.Hi, e.Clean() ? ValueWatch : e.Culprit, e.Clean()});
  }
  pieces.Breaks.push_back({a, !clusters.empty() && clusters.front().Lo == a && !clusters.front().Loose});
  for (const TCluster& cluster : clusters) {
    if (cluster.Loose) continue;
    const long double x = BreakIn(points, cluster);
    if (x <= pieces.Breaks.back().X) pieces.Breaks.back().Rough = true;
    else if (x >= b) break;
    else pieces.Breaks.push_back({x, true});
  }
  pieces.Breaks.push_back({b, !clusters.empty() && clusters.back().Hi == b && !clusters.back().Loose});
  return pieces;
}
