#pragma once
// Interval evaluation of a term over a range of x (IntervalArithmetic.h). The enclosure holds
// every value the term takes there, both its exact value and the value the evaluator computes
// in 80 bits, and tells what may happen on the way: a fault, a value beyond the 80-bit range,
// or a place where the term stops being smooth (a kink, a jump or a pole). Values beyond the
// double range but within 80 bits are values: the integral takes them. The integral splits [a; b] where the enclosure cannot vouch for a smooth, defined
// term, proves parts where it is undefined, and takes the rounding error of a value from the
// enclosure of its point. It interprets the evaluator's own checked list (ExprProgram.h), one
// case for each of its operations, generated from the rows of FunctionList.h and
// OperationList.h: a row without its enclosure does not build. The functions follow the
// evaluator's formulas step by step (the hyperbolic functions from e^a and e^-a, arcsin as an
// angle of (a, sqrt(1 - a*a))), so that every fault the evaluator can meet shows up here too.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "expression/ExprProgram.h"
#include "integral/IntervalArithmetic.h"

// What the enclosure of a term over a range of x found out.
struct TEnclosure {
  TRange Values;          // every defined value of the range lies in it
  bool MayFail = false;   // the term may be undefined somewhere in the range
  bool MustFail = false;  // the term is undefined at every x of the range
  // Its value lies beyond the 80-bit range at every x of it (a literal too large included):
  // defined, but no 80-bit computation holds it.
  bool MustOverflow = false;
  bool Rough = false;     // a kink, a jump or a pole may lie in the range or at its edge
  bool Kinked = false;    // one may lie inside it: abs, sgn and h do not keep one branch
  // The first operation that made the range rough or possibly undefined, or -1, and the
  // enclosure of the quantity whose sign decides there (a divisor, the argument of abs, sgn,
  // h, sqrt or ln, the cosine under a tangent); see Enclose's watch.
  std::int32_t Culprit = -1;
  TRange Critical;

  // Defined and smooth on the whole range and up to its edges.
  bool Clean() const { return !MayFail && !MustFail && !MustOverflow && !Rough; }
  // Defined on the whole range and smooth inside it, each of abs, sgn and h on one branch.
  bool Smooth() const { return !MayFail && !MustFail && !MustOverflow && !Kinked; }
};

class TTermEnclosure {
public:
  // Interprets the checked list of program, which must outlive the enclosure.
  explicit TTermEnclosure(const TExprProgram& program) : FProgram(program) {}

  // The enclosure of the term for x in [lo; hi] (lo <= hi). stack is working memory of the
  // caller's thread. With watch >= 0, Critical is the quantity of operation watch instead of
  // the culprit's, for following one critical quantity from point to point. With exactOnly the
  // values hold the exact ones only (e^t with large t far tighter), not the evaluator's.
  TEnclosure Enclose(long double lo, long double hi, std::vector<TRange>& stack, std::int32_t watch = -1,
                     bool exactOnly = false) const;

  const TExprProgram& Program() const { return FProgram; }

private:
  const TExprProgram& FProgram;
};

// The enclosure of one function of the term language (a row of FunctionList.h, op its
// checked operation) over a range of its argument; the whole line for another op.
TRange FunctionEnclosure(TCheckedOp op, TRange a, Interval::TNotes& s);

// The enclosure of a constant of the checked list: a literal's exact decimal lies within half
// a unit of its 80-bit value, an integral one is exact.
TRange ConstantRange(long double value);
