#pragma once
// The heights of upper and lower sums over consecutive subintervals, every partition point
// evaluated once. The first sample point of a subinterval is its left end, and its last one
// is, wherever the sums forming it are exact, its right end: the next subinterval's first
// point. With two points per subinterval (every n above 100) that is nearly always so on a
// fine partition, and the term is computed once per end instead of twice. A last point that
// is not the right end, bit for bit, is evaluated on its own, as are the points between.
// Why this is exact: docs/exactness.md, "Each point evaluated once".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

#include "sums/SamplePoints.h"

namespace ExtremeHeightsDetail {

// Points handed to the evaluation at once, and the most sample points other than the ends
// that one block of subintervals has.
constexpr std::size_t PointsAtOnce = 256;
constexpr std::size_t OthersAtOnce = 4 * PointsAtOnce;

// v replaces the best value so far: when none was taken yet, or when it is larger (upper
// sum) or smaller (lower sum); an equal value does not.
template <bool Upper>
inline void TakeBest(double v, double& best, bool& found) {
  if (!found || (Upper ? v > best : v < best)) {
    best = v;
    found = true;
  }
}

// Whether the second of two sample points is the right end for every subinterval of the
// block: right - left exact in double precision, which makes SecondOfTwo give left + (right -
// left) = right; a right end of 0 is left to the literal test, where +0 and -0 would differ.
// Two subintervals at a time in the vector unit, without a branch; a comparison with a NaN
// counts as a difference.
inline bool SecondsAreRightEnds(const double* ends, std::size_t count) {
  const __m128d zero = _mm_setzero_pd(), sign = _mm_set1_pd(-0.0);
  // Where right - left is not exact or right is 0, for the subintervals k and k + 1.
  auto differ = [&](std::size_t k) {
    const __m128d left = _mm_loadu_pd(ends + k), right = _mm_loadu_pd(ends + k + 1);
    const __m128d step = _mm_sub_pd(right, left);
    const __m128d notBack = _mm_cmpneq_pd(_mm_sub_pd(step, right), _mm_xor_pd(left, sign));
    const __m128d notRight = _mm_cmpneq_pd(_mm_add_pd(step, left), right);
    return _mm_or_pd(_mm_or_pd(notBack, notRight), _mm_cmpeq_pd(right, zero));
  };
  // Two accumulators, so that no iteration waits for the one before.
  __m128d differs0 = zero, differs1 = zero;
  std::size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    differs0 = _mm_or_pd(differs0, differ(k));
    differs1 = _mm_or_pd(differs1, differ(k + 2));
  }
  bool all = _mm_movemask_pd(_mm_or_pd(differs0, differs1)) == 0;
  for (; k < count; ++k) {
    const double left = ends[k], right = ends[k + 1], step = right - left;
    all &= (step - right == -left) & (step + left == right) & (right != 0);
  }
  return all;
}

// The heights of subintervals whose two sample points are their ends, from the values at the
// ends: the first defined value, replaced by the second where that is larger (smaller);
// without a branch on the values, which no predictor could learn.
template <bool Upper>
void HeightsFromEnds(const double* values, const bool* defined, std::size_t count, double* heights) {
  // A false is a zero byte, which the C library's vector search finds fastest.
  if (std::memchr(defined, 0, (count + 1) * sizeof(bool)) == nullptr) {
    for (std::size_t k = 0; k < count; ++k) {
      const double first = values[k], second = values[k + 1];
      heights[k] = (Upper ? second > first : second < first) ? second : first;
    }
    return;
  }
  for (std::size_t k = 0; k < count; ++k) {
    const double first = values[k], second = values[k + 1];
    const bool firstDefined = defined[k], secondDefined = defined[k + 1];
    const double better = (Upper ? second > first : second < first) ? second : first;
    const double both = firstDefined ? better : second;
    heights[k] = secondDefined ? both : (firstDefined ? first : 0.0);
  }
}

// The general case of one block: the points between the ends, and each last point that is not
// the right end, are formed as ExtremeOf forms them and evaluated; the values are taken in the
// order of the points.
template <bool Upper, class TEvaluate>
void HeightsWithOtherPoints(const double* ends, std::size_t count, std::int32_t samples, const double* endValues,
                            const bool* endDefined, double* heights, TEvaluate& evaluate) {
  double others[OthersAtOnce];
  double otherValues[OthersAtOnce];
  bool otherDefined[OthersAtOnce];
  bool lastAtEnd[PointsAtOnce];
  std::size_t p = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const double left = ends[k], right = ends[k + 1];
    double last;
    if (samples == 2) {
      last = SecondOfTwo(left, right);
    } else {
      const double step = SampleStep(left, right, samples);
      double point = left;
      for (std::int32_t i = 1; i < samples - 1; ++i) {
        point = NextSample(point, step);
        others[p++] = point;
      }
      last = NextSample(point, step);
    }
    lastAtEnd[k] = SameBits(last, right);
    if (!lastAtEnd[k]) others[p++] = last;
  }
  for (std::size_t from = 0; from < p; from += PointsAtOnce)
    evaluate(others + from, std::min(PointsAtOnce, p - from), otherValues + from, otherDefined + from, false);
  std::size_t q = 0;
  for (std::size_t k = 0; k < count; ++k) {
    double best = 0;
    bool found = false;
    if (endDefined[k]) TakeBest<Upper>(endValues[k], best, found);
    for (std::int32_t i = 1; i < samples - 1; ++i, ++q)
      if (otherDefined[q]) TakeBest<Upper>(otherValues[q], best, found);
    if (lastAtEnd[k]) {
      if (endDefined[k + 1]) TakeBest<Upper>(endValues[k + 1], best, found);
    } else {
      if (otherDefined[q]) TakeBest<Upper>(otherValues[q], best, found);
      ++q;
    }
    heights[k] = best;
  }
}

} // namespace ExtremeHeightsDetail

// The heights of the upper (Upper) or lower sum over [ends[k]; ends[k + 1]], k = 0 ... count - 1,
// with samples >= 2 points each: for each subinterval exactly the height ExtremeOf picks point
// by point. evaluate(points, m, values, defined, ordered) gives the values of m <= 256 points
// (0 and false where undefined), ordered true for the partition's ends, which ascend or
// descend; it is called for every end once and for every other point once.
// exactSteps: every ends[k + 1] - ends[k] is exact and no end is 0 (the ends of one run of
// TPartitionEnds), which makes each second of two points its right end without a test.
template <bool Upper, class TEvaluate>
void ExtremeHeights(const double* ends, std::size_t count, std::int32_t samples, double* heights, TEvaluate&& evaluate,
                    bool exactSteps = false) {
  using namespace ExtremeHeightsDetail;
  if (count == 0) return;
  const std::size_t others = static_cast<std::size_t>(samples - 1);
  // Subintervals per block: their ends and their other points fit the buffers.
  const std::size_t perBlock = std::max<std::size_t>(1, std::min(PointsAtOnce - 1, OthersAtOnce / others));
  double endValues[PointsAtOnce];
  bool endDefined[PointsAtOnce];
  for (std::size_t from = 0; from < count; from += perBlock) {
    const std::size_t part = std::min(perBlock, count - from);
    const double* const blockEnds = ends + from;
    if (from == 0) {
      evaluate(blockEnds, part + 1, endValues, endDefined, true);
    } else {
      // The right end of the block before is this block's left end: its value carries over.
      endValues[0] = endValues[perBlock];
      endDefined[0] = endDefined[perBlock];
      evaluate(blockEnds + 1, part, endValues + 1, endDefined + 1, true);
    }
    if (samples == 2 && (exactSteps || SecondsAreRightEnds(blockEnds, part)))
      HeightsFromEnds<Upper>(endValues, endDefined, part, heights + from);
    else
      HeightsWithOtherPoints<Upper>(blockEnds, part, samples, endValues, endDefined, heights + from, evaluate);
  }
}
