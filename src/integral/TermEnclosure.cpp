#include "integral/TermEnclosure.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "expression/ElementaryFunctions.h"
#include "expression/NumberLiteral.h"

namespace {

using namespace Interval;
using TOp = TTermEnclosure::TOp;
using TInstr = TTermEnclosure::TInstr;

// The smallest magnitude that rounds to an infinite double (DBL_MAX and half its last unit):
// a value at or beyond it is undefined, as EvalAt has it.
constexpr long double DoubleOverflow = static_cast<long double>(DBL_MAX) + 0x1p970L;

// What a power node does with its exponent literal: the evaluator's classification.
TInstr PowerOf(const std::string& literal) {
  TInstr in;
  long double p;
  if (!LiteralToValue(literal, p)) {
    in.Op = TOp::Fails;
    return in;
  }
  const long double rounded = Elementary::RoundToIntegral(p);
  if (Elementary::Abs(rounded) >= Elementary::Two63) {
    in.Op = TOp::Fails;
    return in;
  }
  in.Count = static_cast<std::int64_t>(rounded);
  in.Value = {Down(p, 1), Up(p, 1)};
  if (rounded != p || p < 0) in.Op = TOp::PowReal;
  else if (in.Count == 0) in.Op = TOp::PowZero;
  else if (in.Count == 1) in.Op = TOp::PowOne;
  else in.Op = TOp::PowInt;
  return in;
}

TOp FunctionOp(std::int32_t kind) {
  switch (kind) {
  case tkCos: return TOp::Cos;
  case tkSin: return TOp::Sin;
  case tkTg: return TOp::Tg;
  case tkCtg: return TOp::Ctg;
  case tkAbs: return TOp::Abs;
  case tkSign: return TOp::Sign;
  case tkSqrt: return TOp::Sqrt;
  case tkLn: return TOp::Ln;
  case tkExp: return TOp::Exp;
  case tkArcsin: return TOp::Arcsin;
  case tkArccos: return TOp::Arccos;
  case tkArctg: return TOp::Arctg;
  case tkArcctg: return TOp::Arcctg;
  case tkSh: return TOp::Sh;
  case tkCh: return TOp::Ch;
  case tkTh: return TOp::Th;
  case tkCth: return TOp::Cth;
  case tkHeaviside: return TOp::Heaviside;
  default: return TOp::Fails;
  }
}

} // namespace

// Post-order without recursion, as the evaluator runs the tree: operands left to right, a
// function after its argument. A power's exponent is a literal and becomes part of its node.
TTermEnclosure::TTermEnclosure(const TExprNode& tree) {
  struct TFrame {
    const TExprNode* Node;
    bool Expanded;
  };
  std::vector<TFrame> pending{{&tree, false}};
  std::size_t depth = 0;
  while (!pending.empty()) {
    const TFrame frame = pending.back();
    pending.pop_back();
    const TExprNode& node = *frame.Node;
    TInstr in;
    if (node.Kind == tkNumber) {
      long double value;
      if (LiteralToValue(node.Text, value)) {
        in.Op = TOp::Number;
        // The literal's exact decimal value lies within half a unit of its 80-bit value.
        in.Value = Elementary::RoundToIntegral(value) == value ? TRange{value, value} : TRange{Down(value, 1), Up(value, 1)};
      } else {
        in.Op = TOp::Fails;
      }
      FDepth = std::max(FDepth, ++depth);
    } else if (node.Kind == tkVariable) {
      std::int64_t index = -1;
      std::from_chars(node.Text.data(), node.Text.data() + node.Text.size(), index);
      in.Op = index == 0 ? TOp::Variable : TOp::Fails;
      FDepth = std::max(FDepth, ++depth);
    } else if (!frame.Expanded) {
      pending.push_back({&node, true});
      if (node.Kind >= tkPlus && node.Kind <= tkDiv) pending.push_back({node.Right.get(), false});
      pending.push_back({node.Left.get(), false});
      continue;
    } else if (node.Kind >= tkPlus && node.Kind <= tkDiv) {
      in.Op = node.Kind == tkPlus ? TOp::Plus : node.Kind == tkMinus ? TOp::Minus : node.Kind == tkMul ? TOp::Mul : TOp::Div;
      --depth;
    } else if (node.Kind == tkPower) {
      in = PowerOf(node.Right->Text);
    } else if (node.Kind == tkNegate) {
      in.Op = TOp::Negate;
    } else {
      in.Op = FunctionOp(node.Kind);
    }
    FCode.push_back(in);
  }
}

TEnclosure TTermEnclosure::Enclose(long double lo, long double hi, std::vector<TRange>& stack, std::int32_t watch) const {
  stack.resize(FDepth);
  TRange* end = stack.data();  // one past the topmost range; end[-1] is the top
  TNotes s;
  s.Watch = watch;
  for (const TInstr& in : FCode) {
    switch (in.Op) {
    case TOp::Number: *end++ = in.Value; break;
    case TOp::Variable: *end++ = {lo, hi}; break;
    case TOp::Fails:
      // A literal too large for 80 bits, an exponent that cannot be rounded, an unknown
      // variable: the evaluation fails everywhere.
      s.Fail();
      *end++ = {-Infinity, Infinity};
      break;
    case TOp::Plus: --end; end[-1] = Add(end[-1], end[0], s); break;
    case TOp::Minus: --end; end[-1] = Sub(end[-1], end[0], s); break;
    case TOp::Mul: --end; end[-1] = Mul(end[-1], end[0], s); break;
    case TOp::Div: --end; end[-1] = Div(end[-1], end[0], s); break;
    case TOp::Negate: end[-1] = Negated(end[-1]); break;
    case TOp::Cos: end[-1] = SinCos(end[-1], true, s); break;
    case TOp::Sin: end[-1] = SinCos(end[-1], false, s); break;
    case TOp::Tg: end[-1] = Tan(end[-1], s); break;
    case TOp::Ctg: end[-1] = Div({1, 1}, Tan(end[-1], s), s); break;
    case TOp::Abs: end[-1] = Abs(end[-1], s); break;
    case TOp::Sign: end[-1] = Sign(end[-1], s); break;
    case TOp::Heaviside: end[-1] = Heaviside(end[-1], s); break;
    case TOp::Sqrt: end[-1] = Sqrt(end[-1], s); break;
    case TOp::Ln: end[-1] = Ln(end[-1], s); break;
    case TOp::Exp: end[-1] = Exp(end[-1], s); break;
    case TOp::Arcsin: end[-1] = ArcTan2(end[-1], Leg(end[-1], s)); break;
    case TOp::Arccos: end[-1] = ArcTan2(Leg(end[-1], s), end[-1]); break;
    case TOp::Arctg: end[-1] = Widened(Elementary::ArcTan2(end[-1].Lo, 1), Elementary::ArcTan2(end[-1].Hi, 1), UnitUlps); break;
    case TOp::Arcctg:
      end[-1] = Sub({Down(Elementary::HalfPi, 1), Up(Elementary::HalfPi, 1)},
                   Widened(Elementary::ArcTan2(end[-1].Lo, 1), Elementary::ArcTan2(end[-1].Hi, 1), UnitUlps), s);
      break;
    case TOp::Sh:
    case TOp::Ch:
    case TOp::Th:
    case TOp::Cth: {
      const TRange ep = Exp(end[-1], s), en = Exp(Negated(end[-1]), s);
      const TRange difference = Sub(ep, en, s), sum = Add(ep, en, s);
      if (in.Op == TOp::Sh) end[-1] = Div(difference, {2, 2}, s);
      else if (in.Op == TOp::Ch) end[-1] = Div(sum, {2, 2}, s);
      else if (in.Op == TOp::Th) end[-1] = Div(difference, sum, s);
      else end[-1] = Div(sum, difference, s);
      break;
    }
    case TOp::PowZero: end[-1] = {1, 1}; break;
    case TOp::PowOne: break;
    case TOp::PowInt: end[-1] = PowInt(end[-1], in.Count, s); break;
    case TOp::PowReal: end[-1] = Exp(Mul(in.Value, Ln(end[-1], s), s), s); break;
    }
    ++s.Index;
  }
  TEnclosure result;
  result.Values = end[-1];
  // Beyond the double range the term counts as undefined; the critical quantity is the
  // distance below that border.
  const TRange values = result.Values;
  if (values.Lo >= DoubleOverflow || values.Hi <= -DoubleOverflow) s.Fail();
  const TRange margin = values.Hi >= DoubleOverflow ? TRange{DoubleOverflow - values.Hi, DoubleOverflow - values.Lo}
                                                    : TRange{values.Lo + DoubleOverflow, values.Hi + DoubleOverflow};
  s.Note(margin, values.Hi >= DoubleOverflow || values.Lo <= -DoubleOverflow, false, false);
  result.MayFail = s.MayFail || s.MustFail;
  result.MustFail = s.MustFail;
  result.Rough = s.Rough;
  result.Kinked = s.Kinked;
  result.Culprit = s.Culprit;
  result.Critical = watch >= 0 ? s.Watched : s.Critical;
  return result;
}
