#include "integral/TermParity.h"

#include <vector>

#include "expression/ExprProgram.h"

namespace {

// The parity of g(u) for an odd u. Only functions that are odd or even over a domain
// symmetric about 0 keep one: sqrt, ln and exp have no parity, arccos and arcctg are
// pi - arccos(x) and pi/2 - arctg(x) about the other side, and heaviside is neither.
// A function added later has none until it is listed here.
TParity OfOddArgument(TCheckedOp function) {
  switch (function) {
  case TCheckedOp::Sin:
  case TCheckedOp::Tg:      // poles at both +-(k + 1/2) pi
  case TCheckedOp::Ctg:     // 1 / tg
  case TCheckedOp::Sign:
  case TCheckedOp::Arcsin:  // defined on [-1; 1]
  case TCheckedOp::Arctg:
  case TCheckedOp::Sh:
  case TCheckedOp::Th:
  case TCheckedOp::Cth:     // undefined at 0 alone
    return TParity::Odd;
  case TCheckedOp::Cos:
  case TCheckedOp::Abs:
  case TCheckedOp::Ch:
    return TParity::Even;
  default:
    return TParity::None;
  }
}

// Parity of a sum or difference: the same parity on both sides keeps it.
TParity OfSum(TParity u, TParity v) { return u == v ? u : TParity::None; }

// Parity of a product or quotient: odd times odd is even, odd times even odd.
TParity OfProduct(TParity u, TParity v) {
  if (u == TParity::None || v == TParity::None) return TParity::None;
  return u == v ? TParity::Even : TParity::Odd;
}

// Parity of u^k for the exponent literal of a power. The engine takes a real exponent (and
// a negative integer one) as e^(k ln u), undefined for a negative base: an odd base then has
// no symmetric domain.
TParity OfPower(const TCheckedInstr& power, TParity base) {
  if (base == TParity::None) return TParity::None;
  switch (power.Op) {
  case TCheckedOp::PowZero: return TParity::Even;
  case TCheckedOp::PowOne: return base;
  case TCheckedOp::PowInt: return base == TParity::Odd && (power.Count & 1) ? TParity::Odd : TParity::Even;
  default: return base == TParity::Even ? TParity::Even : TParity::None;
  }
}

bool IsFunction(TCheckedOp op) {
#define STREIFEN_FUNCTION_OP(Op, ...) op == TCheckedOp::Op ||
  return STREIFEN_FUNCTIONS(STREIFEN_FUNCTION_OP) false;
#undef STREIFEN_FUNCTION_OP
}

} // namespace

// The checked list in postfix order, with a stack of parities beside the stack of values.
TParity TermParity(const TExprProgram& program) {
  std::vector<TParity> stack;
  stack.reserve(program.CheckedDepth());
  for (const TCheckedInstr& in : program.CheckedList()) {
    switch (in.Op) {
    case TCheckedOp::Number: stack.push_back(TParity::Even); continue;
    case TCheckedOp::Variable: stack.push_back(in.Count == 0 ? TParity::Odd : TParity::None); continue;
    case TCheckedOp::Add:
    case TCheckedOp::Sub:
    case TCheckedOp::Mul:
    case TCheckedOp::Div: {
      const TParity right = stack.back();
      stack.pop_back();
      const bool sum = in.Op == TCheckedOp::Add || in.Op == TCheckedOp::Sub;
      stack.back() = sum ? OfSum(stack.back(), right) : OfProduct(stack.back(), right);
      continue;
    }
    case TCheckedOp::Negate: continue;
    case TCheckedOp::PowZero:
    case TCheckedOp::PowOne:
    case TCheckedOp::PowInt:
    case TCheckedOp::PowReal: stack.back() = OfPower(in, stack.back()); continue;
    default: break;
    }
    // A function keeps an even argument even; a literal or an exponent that always fails
    // leaves a term that has no value anywhere.
    if (!IsFunction(in.Op)) return TParity::None;
    if (stack.back() == TParity::Odd) stack.back() = OfOddArgument(in.Op);
  }
  return stack.size() == 1 ? stack.back() : TParity::None;
}
