#include "expression/ElementaryFunctions.h"
#include "expression/ExprProgram.h"
#include "expression/FastGuard.h"
#include "expression/OperationTable.h"

namespace {

using namespace Elementary;

// X as the compiler cannot see through: otherwise it hoists f(X) of every fused operation
// out of the loop and computes them all (sin and cos included) on every evaluation.
inline long double Opaque(long double a) {
  asm volatile("" : "+t"(a));
  return a;
}

// An operand of the operation in: the registers A, X and S0, the other variables v, the
// spilled slots, or the instruction's constant.
template <TOperand Operand>
[[gnu::always_inline]] inline long double Read(long double A, long double X, long double S0, const long double* v,
                                               const long double* spill, const TFastInstr& in) {
  if constexpr (Operand == TOperand::A) return A;
  else if constexpr (Operand == TOperand::X) return X;
  else if constexpr (Operand == TOperand::V) return v[in.Index];
  else if constexpr (Operand == TOperand::D) return in.Number;
  else if constexpr (Operand == TOperand::T) return in.Value;
  else if constexpr (Operand == TOperand::S0) return S0;
  else return spill[in.Index];
}

} // namespace

// Kept to one function with the running value, the first variable and the first pushed
// value in locals, which the compiler holds in x87 registers across the whole loop.
long double TExprProgram::RunFast(std::span<const long double> values, bool& vouched,
                                  long double* scratch) const noexcept {
  vouched = false;
  if (FFast.empty() || values.size() < FVariableCount) return 0;
  const long double* v = values.data();
  long double* spill = scratch;
  const long double X = values.empty() ? 0.0L : v[0];
  // sin and cos of X need no check of their own once X is known to lie below 2^63 (which
  // also rules out infinities and NaN).
  if (FCheckXRange && !Passes(TFastGuard::BelowTwo63, X)) return 0;
  long double A = 0, S0 = 0;
  TPlainArith m;
  for (const TFastInstr* in = FFast.data();; ++in) {
    switch (in->Op) {
    case TFastOp::PushLdX:
      S0 = A;
      [[fallthrough]];
    case TFastOp::LdX: A = X; break;
    case TFastOp::PushLdV:
      S0 = A;
      [[fallthrough]];
    case TFastOp::LdV: A = v[in->Index]; break;
    case TFastOp::PushLdD:
      S0 = A;
      [[fallthrough]];
    case TFastOp::LdD: A = in->Number; break;
    case TFastOp::PushLdT:
      S0 = A;
      [[fallthrough]];
    case TFastOp::LdT: A = in->Value; break;
    case TFastOp::PushS0: S0 = A; break;
    case TFastOp::PushM: spill[in->Index] = A; break;

      // Every arithmetic operation and function in every form, from their rows. A fused
      // function on X (read opaquely) leaves BelowTwo63 to the entry check above.
#define STREIFEN_PUSHED_FORM(pushed, op)                                                      \
  case TFastOp::pushed:                                                                       \
    S0 = A;                                                                                   \
    [[fallthrough]];
#define STREIFEN_BINARY_FORM(op, Op, guard, x87, left, right)                                 \
  case TFastOp::op: {                                                                         \
    const long double l = Read<TOperand::left>(A, X, S0, v, spill, *in);                      \
    const long double r = Read<TOperand::right>(A, X, S0, v, spill, *in);                     \
    if (!PassesRight(TFastGuard::guard, TOperand::right, r)) return 0;                        \
    A = BinaryKernel::Op##Kernel(l, r, m);                                                    \
    break;                                                                                    \
  }
#define STREIFEN_UNARY_FORM(op, Op, guard, x87, operand)                                      \
  case TFastOp::op:                                                                           \
    if constexpr (TOperand::operand == TOperand::X) A = Opaque(X);                            \
    if (!PassesUnary(TFastGuard::guard, TOperand::operand, A)) return 0;                      \
    A = UnaryKernel::Op##Kernel(A, *in, m);                                                   \
    break;
      STREIFEN_FAST_FORMS
#undef STREIFEN_PUSHED_FORM
#undef STREIFEN_BINARY_FORM
#undef STREIFEN_UNARY_FORM
    case TFastOp::End:
      vouched = IsFinite(A);
      return A;
    }
  }
}

bool TExprProgram::Evaluate(std::span<const long double> values, long double& result, TEvalFault& fault,
                            long double* scratch) const noexcept {
  bool vouched = false;
  const long double value = RunFast(values, vouched, scratch);
  if (vouched) {
    result = value;
    return true;
  }
  return RunChecked(values, result, fault, scratch);
}
