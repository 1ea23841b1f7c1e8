#include "expression/ElementaryFunctions.h"
#include "expression/ExprProgram.h"
#include "expression/FunctionTable.h"

namespace {

using namespace Elementary;

constexpr float Infinity = __builtin_inff();

bool IsFinite(long double a) { return Abs(a) < Infinity; }

// Whether the fast list may apply a function with this guard to a.
[[gnu::always_inline]] inline bool Passes(TFastGuard guard, long double a) {
  switch (guard) {
  case TFastGuard::None: return true;
  case TFastGuard::Finite: return IsFinite(a);
  case TFastGuard::BelowTwo63: return Abs(a) < Two63; // huge arguments give 0 and would hide a fault
  }
  return true;
}

// X as the compiler cannot see through: otherwise it hoists f(X) of every fused operation
// out of the loop and computes them all (sin and cos included) on every evaluation.
inline long double Opaque(long double a) {
  asm volatile("" : "+t"(a));
  return a;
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
  if (FCheckXRange && !(Abs(X) < Two63)) return 0;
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

#define STREIFEN_LEAF_CASES(S, OPERAND, CHECK_OPERAND)                                        \
  case TFastOp::Add##S: A = A + (OPERAND); break;                                             \
  case TFastOp::Sub##S: A = A - (OPERAND); break;                                             \
  case TFastOp::Mul##S: A = A * (OPERAND); break;                                             \
  case TFastOp::Div##S: {                                                                     \
    const long double divisor = (OPERAND);                                                    \
    if (CHECK_OPERAND && !IsFinite(divisor)) return 0;                                        \
    A = A / divisor;                                                                          \
    break;                                                                                    \
  }                                                                                           \
  case TFastOp::RSub##S: A = (OPERAND) - A; break;                                            \
  case TFastOp::RDiv##S:                                                                      \
    if (!IsFinite(A)) return 0;                                                               \
    A = (OPERAND) / A;                                                                        \
    break;
      // A constant divisor is finite: dividing by it cannot hide a fault.
      STREIFEN_LEAF_CASES(X, X, true)
      STREIFEN_LEAF_CASES(V, v[in->Index], true)
      STREIFEN_LEAF_CASES(D, in->Number, false)
      STREIFEN_LEAF_CASES(T, in->Value, false)
#undef STREIFEN_LEAF_CASES

#define STREIFEN_SLOT_CASES(S, SLOT)                                                          \
  case TFastOp::Add##S: A = (SLOT) + A; break;                                                \
  case TFastOp::Sub##S: A = (SLOT) - A; break;                                                \
  case TFastOp::Mul##S: A = (SLOT) * A; break;                                                \
  case TFastOp::Div##S:                                                                       \
    if (!IsFinite(A)) return 0;                                                               \
    A = (SLOT) / A;                                                                           \
    break;
      STREIFEN_SLOT_CASES(S0, S0)
      STREIFEN_SLOT_CASES(M, spill[in->Index])
#undef STREIFEN_SLOT_CASES

    case TFastOp::PushXAddD:
      S0 = A;
      [[fallthrough]];
    case TFastOp::XAddD: A = X + in->Number; break;
    case TFastOp::PushXSubD:
      S0 = A;
      [[fallthrough]];
    case TFastOp::XSubD: A = X - in->Number; break;
    case TFastOp::PushXMulD:
      S0 = A;
      [[fallthrough]];
    case TFastOp::XMulD: A = X * in->Number; break;
    case TFastOp::PushXDivD:
      S0 = A;
      [[fallthrough]];
    case TFastOp::XDivD: A = X / in->Number; break;
    case TFastOp::PushDSubX:
      S0 = A;
      [[fallthrough]];
    case TFastOp::DSubX: A = in->Number - X; break;
    case TFastOp::PushDDivX:
      S0 = A;
      [[fallthrough]];
    case TFastOp::DDivX:
      if (!IsFinite(X)) return 0;
      A = in->Number / X;
      break;
    case TFastOp::PushNegX:
      S0 = A;
      [[fallthrough]];
    case TFastOp::NegX:
      A = Opaque(X);
      [[fallthrough]];
    case TFastOp::Neg: A = -A; break;

      // Each function of the list: Push<Op>X, <Op>X and <Op>. The fused form on X needs no
      // BelowTwo63 check of its own: the entry check has ruled out such an X.
#define STREIFEN_FUNCTION_CASES(Op, code, name, alias, guard, ...)                            \
  case TFastOp::Push##Op##X:                                                                  \
    S0 = A;                                                                                   \
    [[fallthrough]];                                                                          \
  case TFastOp::Op##X:                                                                        \
    A = Opaque(X);                                                                            \
    if (TFastGuard::guard == TFastGuard::Finite && !IsFinite(A)) return 0;                    \
    A = FunctionKernel::Op##Kernel(A, m);                                                     \
    break;                                                                                    \
  case TFastOp::Op:                                                                           \
    if (!Passes(TFastGuard::guard, A)) return 0;                                              \
    A = FunctionKernel::Op##Kernel(A, m);                                                     \
    break;
      STREIFEN_FUNCTIONS(STREIFEN_FUNCTION_CASES)
#undef STREIFEN_FUNCTION_CASES
    case TFastOp::Pow0:
      if (!IsFinite(A)) return 0;
      A = 1.0L;
      break;
    case TFastOp::PushPowNX:
      S0 = A;
      [[fallthrough]];
    case TFastOp::PowNX:
      A = Opaque(X);
      [[fallthrough]];
    case TFastOp::PowN: {
      const long double b = A;
      for (std::int32_t i = 1; i < in->Index; ++i) A = A * b;
      break;
    }
    case TFastOp::PowBig: A = PowerIntWith(A, static_cast<long long>(in->Value), m); break;
    case TFastOp::PowReal: A = PowerRealWith(A, in->Value, m); break;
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
