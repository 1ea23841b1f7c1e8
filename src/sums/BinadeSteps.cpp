#include "sums/BinadeSteps.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <immintrin.h>

namespace {

// Adding and subtracting it rounds any value of magnitude below 2^51 to a whole number, ties to
// even; the bits of the sum, less its own, are that number as an integer.
constexpr double RoundingShift = 0x1.8p52;
// Heights count below 2^39 steps: in 80-bit steps (2^11 to a step) they stay below 2^50,
// where RoundingShift rounds them.
constexpr double LargestSteps = 0x1p39;
// Running totals count as inside the binade only a step or more away from both its edges.
constexpr std::int64_t LowestInside = (std::int64_t{1} << 52) + 1;
constexpr std::int64_t HighestInside = (std::int64_t{1} << 53) - 1;

} // namespace

bool BinadeOf(double total, std::int32_t& exponent) {
  const auto biased = static_cast<std::int32_t>((std::bit_cast<std::uint64_t>(total) >> 52) & 0x7FF);
  exponent = biased - 1023;
  // The grid 2^(e - 52) and the scale 2^(63 - e) onto the 80-bit grid both normal.
  if (biased != 0 && exponent >= -970 && exponent <= 1023) return true;
  exponent = 0;
  return false;
}

TBinadeSteps CountBinadeSteps(const double* heights, std::int64_t count, std::int32_t exponent, std::int64_t* steps,
                              std::int32_t* ties) {
  // The first loop rounds two heights at a time, without a branch, and keeps each step doubled
  // with one for a tie; written with vector intrinsics, since the compiler leaves such a loop
  // scalar.
  const __m128d scale = _mm_set1_pd(std::ldexp(1.0, 63 - exponent));  // onto the 80-bit grid, 2^11 to a step
  const __m128d shift = _mm_set1_pd(RoundingShift);
  const __m128d half = _mm_set1_pd(0.5);
  const __m128d toSteps = _mm_set1_pd(0x1p-11);
  const __m128d one = _mm_set1_pd(1.0);
  const __m128d largest = _mm_set1_pd(LargestSteps * 0x1p11);
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m128i shiftBits = _mm_castpd_si128(shift);
  __m128d counts = _mm_castsi128_pd(_mm_set1_epi64x(-1));
  // Whether some step is negative, some positive: where all have one sign, the running sums
  // run one way and their first and last bound them.
  __m128d negative = _mm_setzero_pd(), positive = _mm_setzero_pd();
  const __m128d zero = _mm_setzero_pd();
  auto count2 = [&](__m128d two, std::int64_t* into) {
    const __m128d fine = _mm_mul_pd(two, scale);
    // The 80-bit rounding of the sum: fine to the nearest whole number, ties to even.
    const __m128d rounded = _mm_sub_pd(_mm_add_pd(fine, shift), shift);
    // Then to whole steps with ties down (no whole number minus a half lies on a midpoint of
    // whole steps), and whether it was a tie.
    const __m128d step = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(rounded, half), toSteps), shift), shift);
    const __m128d tie = _mm_and_pd(_mm_cmpeq_pd(_mm_sub_pd(_mm_mul_pd(rounded, toSteps), step), half), one);
    // NaN fails the comparison.
    counts = _mm_and_pd(counts, _mm_cmplt_pd(_mm_and_pd(fine, magnitude), largest));
    negative = _mm_or_pd(negative, _mm_cmplt_pd(step, zero));
    positive = _mm_or_pd(positive, _mm_cmpgt_pd(step, zero));
    // The bits of a height that does not count (infinite, say) wrap harmlessly in the integers.
    const __m128d doubled = _mm_add_pd(_mm_add_pd(_mm_add_pd(step, step), tie), shift);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(into), _mm_sub_epi64(_mm_castpd_si128(doubled), shiftBits));
  };
  std::int64_t k = 0;
  for (; k + 2 <= count; k += 2) count2(_mm_loadu_pd(heights + k), steps + k);
  if (k < count) {
    std::int64_t last[2];
    count2(_mm_set_sd(heights[k]), last);  // the second lane is 0, a step of 0
    steps[k] = last[0];
  }
  TBinadeSteps counted;
  counted.Exponent = exponent;
  counted.Counted = _mm_movemask_pd(counts) == 3;
  if (!counted.Counted) return counted;
  // The running sums, a chain of integer additions, one cycle each; ties are rare.
  std::int64_t sum = 0, tieCount = 0;
  auto runningSums = [&](auto&& bound) {
    for (std::int64_t j = 0; j < count; ++j) {
      const std::int64_t doubled = steps[j];
      sum += doubled >> 1;
      steps[j] = sum;
      bound(sum);
      if ((doubled & 1) != 0) [[unlikely]]
        ties[tieCount++] = static_cast<std::int32_t>(j);
    }
  };
  if (_mm_movemask_pd(negative) == 0 || _mm_movemask_pd(positive) == 0) {
    runningSums([](std::int64_t) {});
    counted.Lowest = std::min(steps[0], sum);
    counted.Highest = std::max(steps[0], sum);
  } else {
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max(), highest = std::numeric_limits<std::int64_t>::min();
    runningSums([&](std::int64_t running) {
      lowest = std::min(lowest, running);
      highest = std::max(highest, running);
    });
    counted.Lowest = lowest;
    counted.Highest = highest;
  }
  counted.Ties = tieCount;
  return counted;
}

bool TotalsFollowSteps(double total, const TBinadeSteps& counted, const std::int64_t* steps, const std::int32_t* ties,
                       std::int64_t* corrections, TStepTotals& totals) {
  std::int32_t exponent;
  if (!counted.Counted || !BinadeOf(total, exponent) || exponent != counted.Exponent) return false;
  // A double of this binade is a whole number of its steps, below 2^53 in magnitude.
  const double unit = std::ldexp(1.0, exponent - 52);
  const auto base = static_cast<std::int64_t>(total / unit);
  // Each tie may add one step more than counted.
  const std::int64_t lowest = base + counted.Lowest, highest = base + counted.Highest + counted.Ties;
  const bool inside = base > 0 ? lowest >= LowestInside && highest <= HighestInside
                               : highest <= -LowestInside && lowest >= -HighestInside;
  if (!inside) return false;
  // A tie rounds to the even total, which the totals before it decide.
  std::int64_t correction = 0;
  for (std::int64_t i = 0; i < counted.Ties; ++i) {
    if (((base + steps[ties[i]] + correction) & 1) != 0) ++correction;
    corrections[i] = correction;
  }
  totals.Steps = steps;
  totals.Ties = ties;
  totals.Corrections = corrections;
  totals.TieCount = counted.Ties;
  totals.Base = base;
  totals.Unit = unit;
  return true;
}

double TStepTotals::At(std::int64_t j) const {
  // The ties up to and including j.
  const std::int64_t settled = std::upper_bound(Ties, Ties + TieCount, j) - Ties;
  const std::int64_t correction = settled > 0 ? Corrections[settled - 1] : 0;
  return static_cast<double>(Base + Steps[j] + correction) * Unit;
}
