#include "sums/BinadeSteps.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <immintrin.h>

namespace {

// Adding it rounds any value of magnitude below 2^51 to a whole number, ties to even; the bits
// of the sum, less its own, are that number as an integer.
constexpr double RoundingShift = 0x1.8p52;
// Heights count below 2^39 steps: in 80-bit steps (2^11 to a step) they stay below 2^50,
// where RoundingShift rounds them.
constexpr double LargestFine = 0x1p50;
// Running totals count as inside the binade only a step or more away from both its edges.
constexpr std::int64_t LowestInside = (std::int64_t{1} << 52) + 1;
constexpr std::int64_t HighestInside = (std::int64_t{1} << 53) - 1;
// Keeps the 80-bit steps positive for a logical shift, and is a whole number of steps.
constexpr std::int64_t ShiftBias = std::int64_t{1} << 62;

// The scale of heights onto the 80-bit grid of the binade, 2^11 to a step.
double FineScale(std::int32_t exponent) { return std::ldexp(1.0, 63 - exponent); }

// One height in steps: the 80-bit rounding of the sum is fine rounded to the nearest whole
// number, ties to even; then to whole steps, ties down, and whether it was a tie.
struct TStep {
  std::int64_t Steps;
  bool Tie;
};
TStep StepOf(double height, double scale) {
  // Unsigned, as the vectors compute it, so that a height that does not count wraps harmlessly.
  const double shifted = height * scale + RoundingShift;
  const std::uint64_t fine = std::bit_cast<std::uint64_t>(shifted) - std::bit_cast<std::uint64_t>(RoundingShift);
  const auto biasedSteps = static_cast<std::int64_t>((fine + ShiftBias + 1023) >> 11);
  return {biasedSteps - (ShiftBias >> 11), (fine & 2047) == 1024};
}

} // namespace

bool BinadeOf(double total, std::int32_t& exponent) {
  const auto biased = static_cast<std::int32_t>((std::bit_cast<std::uint64_t>(total) >> 52) & 0x7FF);
  exponent = biased - 1023;
  // The grid 2^(e - 52) and the scale 2^(63 - e) onto the 80-bit grid both normal.
  if (biased != 0 && exponent >= -970 && exponent <= 1023) return true;
  exponent = 0;
  return false;
}

TBinadeSteps CountBinadeSteps(const double* heights, std::int64_t count, std::int32_t exponent, std::int64_t* groups,
                              std::int32_t* ties) {
  // Two heights at a time without a branch, written with vector intrinsics since the
  // compiler leaves such a loop scalar: the steps of each group summed, the ties of each group
  // counted, the least and greatest height and whether any is NaN noted.
  const double scalar = FineScale(exponent);
  const __m128d scale = _mm_set1_pd(scalar);
  const __m128d shift = _mm_set1_pd(RoundingShift);
  const __m128i shiftBits = _mm_castpd_si128(shift);
  const __m128i roundUp = _mm_set1_epi64x(ShiftBias + 1023);
  const __m128i lowBits = _mm_set1_epi64x(2047);
  const __m128i tieBits = _mm_set_epi32(0, 1024, 0, 1024);
  const __m128i tieOne = _mm_set_epi32(0, 1, 0, 1);
  __m128d least = _mm_set1_pd(LargestFine), greatest = _mm_set1_pd(-LargestFine);
  __m128d unordered = _mm_setzero_pd();
  const std::int64_t fullGroups = count / TBinadeSteps::GroupSize;
  // Unsigned, so that the sums of heights that do not count wrap harmlessly.
  std::uint64_t sum = 0;
  std::int64_t tieCount = 0;
  groups[0] = 0;
  for (std::int64_t g = 0; g < fullGroups; ++g) {
    const std::int64_t start = g * TBinadeSteps::GroupSize;
    __m128i stepSum = _mm_setzero_si128(), tieSum = _mm_setzero_si128();
    for (std::int64_t k = start; k < start + TBinadeSteps::GroupSize; k += 2) {
      const __m128d fine = _mm_mul_pd(_mm_loadu_pd(heights + k), scale);
      least = _mm_min_pd(least, fine);
      greatest = _mm_max_pd(greatest, fine);
      unordered = _mm_or_pd(unordered, _mm_cmpunord_pd(fine, fine));
      const __m128i rounded = _mm_sub_epi64(_mm_castpd_si128(_mm_add_pd(fine, shift)), shiftBits);
      // Ties down: (rounded + 1023) / 2^11 rounded down, kept biased by 2^51 steps.
      stepSum = _mm_add_epi64(stepSum, _mm_srli_epi64(_mm_add_epi64(rounded, roundUp), 11));
      // A tie leaves 1024 in the low bits (the upper half of each lane is 0 either way).
      tieSum = _mm_add_epi64(tieSum, _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(rounded, lowBits), tieBits), tieOne));
    }
    std::uint64_t lanes[2], tieLanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), stepSum);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tieLanes), tieSum);
    // Each lane carried the bias 2^51 once per height.
    sum += lanes[0] + lanes[1] - static_cast<std::uint64_t>(TBinadeSteps::GroupSize * (ShiftBias >> 11));
    groups[g + 1] = static_cast<std::int64_t>(sum);
    // Ties are rare: their places come from the group again, still in the cache.
    if (tieLanes[0] + tieLanes[1] != 0)
      for (std::int64_t k = start; k < start + TBinadeSteps::GroupSize; ++k)
        if (StepOf(heights[k], scalar).Tie) ties[tieCount++] = static_cast<std::int32_t>(k);
  }
  double extremes[2][2];
  _mm_storeu_pd(extremes[0], least);
  _mm_storeu_pd(extremes[1], greatest);
  double lowest = std::min(extremes[0][0], extremes[0][1]), highest = std::max(extremes[1][0], extremes[1][1]);
  bool counts = _mm_movemask_pd(unordered) == 0;
  // The heights after the last full group, one by one.
  for (std::int64_t k = fullGroups * TBinadeSteps::GroupSize; k < count; ++k) {
    const double fine = heights[k] * scalar;
    counts = counts && !std::isnan(fine);
    lowest = std::min(lowest, fine);
    highest = std::max(highest, fine);
    const TStep step = StepOf(heights[k], scalar);
    sum += static_cast<std::uint64_t>(step.Steps);
    if (step.Tie) ties[tieCount++] = static_cast<std::int32_t>(k);
  }
  TBinadeSteps counted;
  counted.Exponent = exponent;
  counted.Counted = counts && lowest > -LargestFine && highest < LargestFine;
  if (!counted.Counted) return counted;
  counted.Ties = tieCount;
  // The bounds of the running sums: where the heights have one sign (0 included), the sums
  // run one way and the first and the last bound them; elsewhere they are walked once more.
  const std::int64_t first = StepOf(heights[0], scalar).Steps, last = static_cast<std::int64_t>(sum);
  if (lowest >= 0 || highest <= 0) {
    counted.Lowest = std::min(first, last);
    counted.Highest = std::max(first, last);
  } else {
    std::int64_t running = 0;
    counted.Lowest = counted.Highest = first;
    for (std::int64_t k = 0; k < count; ++k) {
      running += StepOf(heights[k], scalar).Steps;
      counted.Lowest = std::min(counted.Lowest, running);
      counted.Highest = std::max(counted.Highest, running);
    }
  }
  return counted;
}

bool TotalsFollowSteps(double total, const double* heights, const TBinadeSteps& counted, const std::int64_t* groups,
                       const std::int32_t* ties, std::int64_t* corrections, TStepTotals& totals) {
  std::int32_t exponent;
  if (!counted.Counted || !BinadeOf(total, exponent) || exponent != counted.Exponent) return false;
  // A double of this binade is a whole number of its steps, below 2^53 in magnitude.
  const auto base = static_cast<std::int64_t>(total * std::ldexp(1.0, 52 - exponent));
  // Each tie may add one step more than counted.
  const std::int64_t lowest = base + counted.Lowest, highest = base + counted.Highest + counted.Ties;
  const bool inside = base > 0 ? lowest >= LowestInside && highest <= HighestInside
                               : highest <= -LowestInside && lowest >= -HighestInside;
  if (!inside) return false;
  totals.Heights = heights;
  totals.Groups = groups;
  totals.Ties = ties;
  totals.Corrections = corrections;
  totals.TieCount = 0;
  totals.Base = base;
  totals.Exponent = exponent;
  // A tie rounds to the even total, which the totals before it decide.
  std::int64_t correction = 0;
  for (std::int64_t i = 0; i < counted.Ties; ++i) {
    if (((base + totals.StepsUpTo(ties[i]) + correction) & 1) != 0) ++correction;
    corrections[i] = correction;
  }
  totals.TieCount = counted.Ties;
  return true;
}

std::int64_t TStepTotals::StepsUpTo(std::int64_t j) const {
  const std::int64_t group = j / TBinadeSteps::GroupSize;
  const double scale = FineScale(Exponent);
  std::int64_t steps = Groups[group];
  for (std::int64_t k = group * TBinadeSteps::GroupSize; k <= j; ++k) steps += StepOf(Heights[k], scale).Steps;
  return steps;
}

double TStepTotals::At(std::int64_t j) const {
  // The ties up to and including j.
  const std::int64_t settled = std::upper_bound(Ties, Ties + TieCount, j) - Ties;
  const std::int64_t correction = settled > 0 ? Corrections[settled - 1] : 0;
  return std::ldexp(static_cast<double>(Base + StepsUpTo(j) + correction), Exponent - 52);
}
