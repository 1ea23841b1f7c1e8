#pragma once
// Interval evaluation of a term over a range of x (IntervalArithmetic.h). The enclosure holds
// every value the term takes there, both its exact value and the value the evaluator computes
// in 80 bits, and tells what may happen on the way: a fault, a value beyond the double range
// (undefined, as for EvalAt), or a place where the term stops being smooth (a kink, a jump or
// a pole). The integral splits [a; b] where the enclosure cannot vouch for a smooth, defined
// term, proves parts where it is undefined, and takes the rounding error of a value from the
// enclosure of its point. The functions follow the evaluator's formulas step by step (the
// hyperbolic functions from e^a and e^-a, arcsin as an angle of (a, sqrt(1 - a*a))), so that
// every fault the evaluator can meet shows up here as well.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "integral/IntervalArithmetic.h"
#include "expression/ExprNode.h"

// What the enclosure of a term over a range of x found out.
struct TEnclosure {
  TRange Values;          // every defined value of the range lies in it
  bool MayFail = false;   // the term may be undefined somewhere in the range
  bool MustFail = false;  // the term is undefined at every x of the range
  bool Rough = false;     // a kink, a jump or a pole may lie in the range or at its edge
  bool Kinked = false;    // one may lie inside it: abs, sgn and h do not keep one branch
  // The first operation that made the range rough or possibly undefined, or -1, and the
  // enclosure of the quantity whose sign decides there (a divisor, the argument of abs, sgn,
  // h, sqrt or ln, the cosine under a tangent); see Enclose's watch.
  std::int32_t Culprit = -1;
  TRange Critical;

  // Defined and smooth on the whole range and up to its edges.
  bool Clean() const { return !MayFail && !MustFail && !Rough; }
  // Defined on the whole range and smooth inside it, each of abs, sgn and h on one branch.
  bool Smooth() const { return !MayFail && !MustFail && !Kinked; }
};

class TTermEnclosure {
public:
  // Compiles a tree that parsed; the tree may be freed afterwards.
  explicit TTermEnclosure(const TExprNode& tree);

  // The enclosure of the term for x in [lo; hi] (lo <= hi). stack is working memory of the
  // caller's thread. With watch >= 0, Critical is the quantity of operation watch instead of
  // the culprit's, for following one critical quantity from point to point.
  TEnclosure Enclose(long double lo, long double hi, std::vector<TRange>& stack, std::int32_t watch = -1) const;

  // The operations of the compiled list, in the evaluator's order.
  enum class TOp : std::uint8_t {
    Number, Variable, Fails, Plus, Minus, Mul, Div, Negate,
    Cos, Sin, Tg, Ctg, Abs, Sign, Sqrt, Ln, Exp, Arcsin, Arccos, Arctg, Arcctg, Sh, Ch, Th, Cth, Heaviside,
    PowZero, PowOne, PowInt, PowReal,
  };
  struct TInstr {
    TOp Op = TOp::Number;
    std::int64_t Count = 0;  // an integral exponent
    TRange Value;            // a constant, or a real exponent, each with its rounding
  };

  // The compiled list and the deepest stack it needs, for evaluations of other kinds.
  const std::vector<TInstr>& Code() const { return FCode; }
  std::size_t Depth() const { return FDepth; }

private:
  std::vector<TInstr> FCode;
  std::size_t FDepth = 1;
};
