#pragma once
// The integral next to a rough end of a piece, where the enclosure cannot vouch for the term
// (it may be singular there): Boost.Math's tanh-sinh rule, whose points crowd towards the
// ends, checked by the same rule over the two halves; and a look at the term on a ladder of
// points towards the end, for divergence and for the part the 80-bit points cannot reach.
// Its bound is the rules' estimate: the one part of the integral that is not proven.

#include "integral/IntegralPieces.h"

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

// The integral over [left; right], looking closely at the ends marked rough. Throws
// EUndefinedAt.
TNearEnd IntegrateNearEnd(TTermPoints& points, TBreak left, TBreak right);
