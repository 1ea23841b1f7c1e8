#include "integral/TermEnclosure.h"

#include <algorithm>

#include "expression/ElementaryFunctions.h"
#include "expression/FunctionList.h"
#include "expression/OperationList.h"

namespace {

using namespace Interval;

// The enclosure of each function and binary operation of the term language, one per row of
// FunctionList.h and OperationList.h, named as the row: the interpreter below calls
// RowEnclosure::<Op> for every row, so that a row without its function here does not build.
namespace RowEnclosure {

TRange Add(TRange a, TRange b, TNotes& s) { return Interval::Add(a, b, s); }
TRange Sub(TRange a, TRange b, TNotes& s) { return Interval::Sub(a, b, s); }
TRange Mul(TRange a, TRange b, TNotes& s) { return Interval::Mul(a, b, s); }
TRange Div(TRange a, TRange b, TNotes& s) { return Interval::Div(a, b, s); }

TRange Cos(TRange a, TNotes& s) { return SinCos(a, true, s); }
TRange Sin(TRange a, TNotes& s) { return SinCos(a, false, s); }
TRange Tg(TRange a, TNotes& s) { return Tan(a, s); }
TRange Ctg(TRange a, TNotes& s) { return Interval::Div({1, 1}, Tan(a, s), s); }
TRange Abs(TRange a, TNotes& s) { return Interval::Abs(a, s); }
TRange Sign(TRange a, TNotes& s) { return Interval::Sign(a, s); }
TRange Sqrt(TRange a, TNotes& s) { return Interval::Sqrt(a, s); }
TRange Ln(TRange a, TNotes& s) { return Interval::Ln(a, s); }
TRange Exp(TRange a, TNotes& s) { return Interval::Exp(a, s); }
TRange Arcsin(TRange a, TNotes& s) { return ArcTan2(a, Leg(a, s)); }
TRange Arccos(TRange a, TNotes& s) { return ArcTan2(Leg(a, s), a); }
TRange Arctg(TRange a, TNotes&) { return Widened(Elementary::ArcTan2(a.Lo, 1), Elementary::ArcTan2(a.Hi, 1), UnitUlps); }
TRange Arcctg(TRange a, TNotes& s) {
  return Interval::Sub({Down(Elementary::HalfPi, 1), Up(Elementary::HalfPi, 1)}, Arctg(a, s), s);
}

// The hyperbolic functions from e^a and e^-a, as the evaluator has them.
struct TExponentials {
  TRange Difference, Sum;
};
TExponentials Exponentials(TRange a, TNotes& s) {
  const TRange ep = Interval::Exp(a, s), en = Interval::Exp(Negated(a), s);
  return {Interval::Sub(ep, en, s), Interval::Add(ep, en, s)};
}
TRange Sh(TRange a, TNotes& s) {
  if (s.ExactOnly && a.Lo >= -SmallSinhBelow && a.Hi <= SmallSinhBelow) return SmallSinh(a, s);
  return Interval::Div(Exponentials(a, s).Difference, {2, 2}, s);
}
TRange Ch(TRange a, TNotes& s) { return Interval::Div(Exponentials(a, s).Sum, {2, 2}, s); }
TRange Th(TRange a, TNotes& s) {
  const TExponentials e = Exponentials(a, s);
  // (e^a - e^-a) / (e^a + e^-a) is 2 sinh a over the sum.
  if (s.ExactOnly && a.Lo >= -SmallSinhBelow && a.Hi <= SmallSinhBelow)
    return Interval::Div(Interval::Mul(SmallSinh(a, s), {2, 2}, s), e.Sum, s);
  return Interval::Div(e.Difference, e.Sum, s);
}
TRange Cth(TRange a, TNotes& s) {
  const TExponentials e = Exponentials(a, s);
  return Interval::Div(e.Sum, e.Difference, s);
}
TRange Heaviside(TRange a, TNotes& s) { return Interval::Heaviside(a, s); }

} // namespace RowEnclosure

} // namespace

TRange FunctionEnclosure(TCheckedOp op, TRange a, TNotes& s) {
  switch (op) {
#define STREIFEN_FUNCTION_CASE(Op, ...)                                                             \
  case TCheckedOp::Op: return RowEnclosure::Op(a, s);
    STREIFEN_FUNCTIONS(STREIFEN_FUNCTION_CASE)
#undef STREIFEN_FUNCTION_CASE
  default: s.Fail(); return {-Infinity, Infinity};
  }
}

TRange ConstantRange(long double value) {
  return Elementary::RoundToIntegral(value) == value ? TRange{value, value} : TRange{Below(value), Above(value)};
}

TEnclosure TTermEnclosure::Enclose(long double lo, long double hi, std::vector<TRange>& stack, std::int32_t watch,
                                   bool exactOnly) const {
  stack.resize(FProgram.CheckedDepth());
  TRange* end = stack.data();  // one past the topmost range; end[-1] is the top
  TNotes s;
  s.Watch = watch;
  s.ExactOnly = exactOnly;
  s.Tight = exactOnly && lo == hi;
  for (const TCheckedInstr& in : FProgram.CheckedList()) {
    switch (in.Op) {
    case TCheckedOp::Number: *end++ = ConstantRange(in.Value); break;
    case TCheckedOp::Variable:
      // Only x has a value here: another variable fails everywhere.
      if (in.Count != 0) s.Fail();
      *end++ = in.Count == 0 ? TRange{lo, hi} : TRange{-Infinity, Infinity};
      break;
    case TCheckedOp::BadLiteral:
      // A literal too large for 80 bits: a number all the same, which no 80-bit value holds.
      s.Overflow();
      *end++ = {-Infinity, Infinity};
      break;
    case TCheckedOp::BadExponent: s.Overflow(); break;
    // An exponent that cannot be rounded: the power fails wherever it is reached.
    case TCheckedOp::InvalidExponent: s.Fail(); break;
#define STREIFEN_BINARY_CASE(Op, ...)                                                               \
  case TCheckedOp::Op:                                                                              \
    --end;                                                                                          \
    end[-1] = RowEnclosure::Op(end[-1], end[0], s);                                                 \
    break;
      STREIFEN_BINARY_OPERATIONS(STREIFEN_BINARY_CASE)
#undef STREIFEN_BINARY_CASE
    case TCheckedOp::Negate: end[-1] = Negated(end[-1]); break;
#define STREIFEN_FUNCTION_CASE(Op, ...)                                                             \
  case TCheckedOp::Op: end[-1] = RowEnclosure::Op(end[-1], s); break;
      STREIFEN_FUNCTIONS(STREIFEN_FUNCTION_CASE)
#undef STREIFEN_FUNCTION_CASE
    case TCheckedOp::PowZero: end[-1] = {1, 1}; break;
    case TCheckedOp::PowOne: break;
    case TCheckedOp::PowInt: end[-1] = PowInt(end[-1], in.Count, s); break;
    case TCheckedOp::PowReal: end[-1] = Interval::Exp(Interval::Mul(ConstantRange(in.Value), Interval::Ln(end[-1], s), s), s); break;
    }
    ++s.Index;
  }
  TEnclosure result;
  result.Values = end[-1];
  result.MayFail = s.MayFail || s.MustFail;
  result.MustFail = s.MustFail;
  result.MustOverflow = s.MustOverflow && !s.MustFail;
  result.Rough = s.Rough;
  result.Kinked = s.Kinked;
  result.Culprit = s.Culprit;
  result.Critical = watch >= 0 ? s.Watched : s.Critical;
  return result;
}
