#pragma once
// The integral next to an end of a piece where the enclosure cannot vouch for the term (it
// may be singular there), proven: the distance t to the end is the variable (EndModel.h), so
// that the points next to a right end are as close to it as those next to a left one. Levels
// of seven-point Gauss-Legendre cells in t, each half as far from the end as the one before,
// lead towards it until the model of the rest, t^p times a bounded function, bounds the
// integral of that core within the piece's share; t^p with p <= -1 and one sign diverges.
// Where no model proves the core, there is no value; an end where |f| grows like 1/t or
// faster towards it on a ladder of points, with one sign, is divergence.

#include "integral/IntegralPieces.h"
#include "integral/IntervalArithmetic.h"

class TTermPoints;

// A quadrature met a point inside its interval where the term is undefined.
struct EUndefinedAt {
  long double X;
};

// Which signs the term showed at the points of a quadrature.
struct TSigns {
  bool Positive = false;
  bool Negative = false;
};

enum class TNearEndOutcome { Value, Divergent, Undetermined };

struct TNearEnd {
  TNearEndOutcome Outcome = TNearEndOutcome::Undetermined;
  long double Value = 0, Bound = 0;
  long double AreaBound = 0;  // bound of |Value| as the integral of |f|
  long double L1 = 0;         // the rule's value for |f|
  TSigns Signs;
};

// The integral over [left; right], looking closely at the ends marked rough (one or both);
// scale is the size of the piece's integral of |f|, for the share of the bound.
TNearEnd IntegrateNearEnd(TTermPoints& points, TBreak left, TBreak right, long double scale);
// Whether the model of the term next to the one rough end proves the whole integral over
// [left; right] within the share at once: then no narrower cells are needed there.
bool CoreSettlesEnd(TTermPoints& points, TBreak left, TBreak right, long double scale);
// The integral over a cell [lo; hi] that the enclosure vouches for, in the distance t to a
// point beside it or at its end (x = point + t, or point - t on its left), the values from the
// model at each node: where the term cancels next to the point (1 - cos x near 0), the model
// keeps digits that the enclosure of each node loses. False where a distance is not exact or
// no model holds; integral holds the rule's error too.
bool CellFromPoint(TTermPoints& points, long double point, long double lo, long double hi, TRange& integral);
