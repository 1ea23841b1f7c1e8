#pragma once
// The pieces of [a; b] on which the term is smooth. The interval [a; b] is halved until the
// enclosure of the term vouches for each part (defined and smooth), proves a part undefined,
// or the part is tiny; the tiny parts left over gather around the places where the term
// changes its pieces: kinks and jumps of abs, sgn and h, poles, borders of the domain and of
// the double range (and, when asked, the zeros of the term). In each such cluster the point
// where the critical quantity (the argument of abs, the divisor ...) changes its sign, or
// comes closest to 0, becomes a break point. Work stops (TooMany) at a thousand clusters or
// at a cluster wider than 64 of the tiny parts: the term is then too rough to be split.

#include <cstdint>
#include <vector>

#include "integral/IntervalArithmetic.h"

class TIntegralTerm;
class TTermPoints;

// A break point between two pieces, or an end of [a; b].
struct TBreak {
  long double X = 0;
  // The term may change its pieces at X, or be undefined or singular there: the pieces on
  // either side are looked at closely near X. A clean end is one the enclosure vouches for.
  bool Rough = false;
};

enum class TPiecesOutcome {
  Pieces,     // Breaks holds the pieces
  Undefined,  // the term is undefined on a part of [a; b] of positive length
  TooMany,    // more places than the work limit allows
  Beyond,     // the term's value lies beyond the 80-bit range on a part of [a; b]
};

struct TPieces {
  TPiecesOutcome Outcome = TPiecesOutcome::Pieces;
  std::vector<TBreak> Breaks;  // a first and b last, increasing
};

// The pieces of [a; b], a < b. With atZeros the places where the term may change its sign
// break it as well, so that each piece keeps one sign, except where a zero is too blurred or
// its part too small to matter: the cells there bound the other sign.
TPieces FindPieces(TTermPoints& points, long double a, long double b, bool atZeros);

// The term's values over [lo; hi] from its model in the distance to end (end <= lo or
// hi <= end): where interval arithmetic cancels next to a rough point, the model keeps the
// polynomial part exactly and may show one sign. The whole line where there is no model.
TRange ValuesFromEnd(const TIntegralTerm& term, long double end, long double lo, long double hi);

// values (the enclosure over [lo; hi] of a smooth part) narrowed by the Taylor series about
// the midpoint m: the coefficients at the point m with the last one over [lo; hi] (Taylor's
// remainder), summed in Horner's form over the offsets x - m. Near a zero that the mean-value
// form misses, because the slope's own enclosure spreads over the size of its operands
// ((x-1)^4 expanded), the coefficients at a point stay narrow.
TRange SeriesValues(TTermPoints& points, long double lo, long double hi, TRange values);
