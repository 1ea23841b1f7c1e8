#pragma once
// What the fast list checks before it applies an operation, and the one test of it that the
// point runner, the block runner and the machine code share.
//
// The fast list checks no faults: an infinity or a NaN in a result tells it that the checked
// list must decide. Only an operation that could turn a non-finite operand (or a huge one)
// into a finite value would hide a fault, so such an operation carries a guard, and the fast
// list refuses to vouch for the value when its operand fails the guard.
// Why this is exact: docs/exactness.md, "Fast evaluation and machine code".

#include <cstdint>

#include "expression/ElementaryFunctions.h"

// None; Finite: an infinity or NaN could give a finite value; BelowTwo63: a huge operand
// gives 0 (sin, cos) and would hide a fault.
enum class TFastGuard : std::uint8_t { None, Finite, BelowTwo63 };

// Where an operand of a fast operation comes from: the running value A, the first variable
// X, another variable V, a constant D that a double holds, any other constant T, the first
// pushed value S0 (in a register) and the ones pushed later M (spilled).
enum class TOperand : std::uint8_t { A, X, V, D, T, S0, M };

// Whether the fast list may apply an operation with this guard to a.
[[gnu::always_inline]] inline bool Passes(TFastGuard guard, long double a) {
  switch (guard) {
  case TFastGuard::None: return true;
  case TFastGuard::Finite: return Elementary::IsFinite(a);
  case TFastGuard::BelowTwo63: return Elementary::Abs(a) < Elementary::Two63;
  }
  return true;
}

// A constant is tested once, when the term is compiled (a term with a constant that fails
// a guard is left to the checked list), so its operations test nothing while they run.
constexpr bool IsConstant(TOperand operand) { return operand == TOperand::D || operand == TOperand::T; }

// The guard of a binary operation on its right operand r while the term runs.
[[gnu::always_inline]] inline bool PassesRight(TFastGuard guard, TOperand right, long double r) {
  return IsConstant(right) || Passes(guard, r);
}

// The guard of a unary operation on its operand a. On X, BelowTwo63 is tested once per
// evaluation before the list runs (the program's range check of X), not per operation.
[[gnu::always_inline]] inline bool PassesUnary(TFastGuard guard, TOperand operand, long double a) {
  if (operand == TOperand::X && guard == TFastGuard::BelowTwo63) return true;
  return Passes(guard, a);
}
