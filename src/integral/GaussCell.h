#pragma once
// The integral over a cell where the term is smooth and defined, with a proven enclosure:
// the seven-point Gauss-Legendre rule of Boost.Math, each value taken as the enclosure of the
// term at its node as an 80-bit point plus f' over the cell times the point's known offset to
// the exact node (or over the node as a range where that offset cannot be had), plus the
// rule's error (b - a)^15 (7!)^4 / (15 (14!)^2) f^(14)(t) / 14! with f^(14)(t) / 14! enclosed
// over the cell (TaylorEnclosure.h). The evaluator's own value at every node must lie in the
// enclosure of its point, a check on both. Where the seven-point rule's error is too large,
// the 10- or 15-point rule takes the cell in the same way, with f^(20) or f^(30).

#include "integral/IntervalArithmetic.h"
#include "integral/TaylorEnclosure.h"

class TTermPoints;

struct TGaussCell {
  TRange Integral;      // holds the integral of the term over the cell
  TRange Truncation;    // the rule's error term, part of Integral
  long double L1 = 0;   // the rule's value for |f|, a measure of the integral's size
  TRange Slope;         // holds f' on the cell
  // The value taken for the integral, inside Integral: the rule on the midpoints of the
  // points' enclosures with the errors of its sums kept, closer to the integral than the
  // enclosure's midpoint where large operands cancel (x^5 - 3x^3 + x).
  long double Center = 0;
  // The rule's error alone exceeds the limit asked for: only Truncation and Slope are set.
  bool Coarse = false;
  // The nodes of the rule taken: 7, or 10 or 15 where the seven-point rule's error exceeds
  // the limit and the longer rule's does not.
  int Points = 7;
};

// False where the term is not smooth and defined on [lo; hi] or a check fails. Where the
// rule's error exceeds coarseAbove, the cell ends as Coarse before the nodes are evaluated:
// a cell to be halved costs only its Taylor series.
bool GaussCell(TTermPoints& points, long double lo, long double hi, TGaussCell& cell,
               long double coarseAbove = Interval::Infinity);

// A constant of Boost's tables of the rule, as a range that holds its exact value.
TRange GaussRuleConstant(long double value);
// The seven-point rule's error term over a cell of this width: (7!)^4 / (15 (14!)^2) times
// width^15 times the series' coefficient 14, which holds f^(14)(t) / 14! over the cell.
TRange GaussRuleError(TRange width, const TTaylorSeries& series, Interval::TNotes& s);
