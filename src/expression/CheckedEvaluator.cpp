#include <cmath>

#include "expression/ElementaryFunctions.h"
#include "expression/ExprProgram.h"
#include "expression/FunctionTable.h"
#include "expression/OperationTable.h"

namespace {

using namespace Elementary;

bool IsNan(long double a) { return __builtin_isnan(a); }
bool IsInf(long double a) { return __builtin_isinf(a); }

// The arithmetic with the fault model: an invalid operation, a division of a non-zero
// number by zero and an overflow are faults; only the first one counts. Operands that are
// already infinite or NaN (which only the value list can bring in) fault only where the
// unit would: inf - inf, inf / inf, 0 * inf.
struct TCheckedArith {
  bool Failed = false;
  TFaultKind Kind = TFaultKind::InvalidOp;

  void Fault(TFaultKind kind) {
    if (!Failed) {
      Failed = true;
      Kind = kind;
    }
  }
  long double Classify(long double r, long double a, long double b) {
    if (IsNan(r)) {
      if (!IsNan(a) && !IsNan(b)) Fault(TFaultKind::InvalidOp);
    } else if (IsInf(r) && IsFinite(a) && IsFinite(b)) {
      Fault(TFaultKind::Overflow);
    }
    return r;
  }
  long double Add(long double a, long double b) { return Classify(a + b, a, b); }
  long double Sub(long double a, long double b) { return Classify(a - b, a, b); }
  long double Mul(long double a, long double b) { return Classify(a * b, a, b); }
  long double Div(long double a, long double b) {
    if (b == 0 && a != 0 && IsFinite(a)) Fault(TFaultKind::ZeroDivide);
    return Classify(a / b, a, b);
  }
  long double Sqrt(long double a) { return Classify(Elementary::Sqrt(a), a, 0); }
  long double Ln(long double a) {
    if (a == 0) Fault(TFaultKind::ZeroDivide);
    return Classify(Elementary::Ln(a), a, 0);
  }
  long double Exp(long double t) {
    // u = t * log2 e is an intermediate result of its own and may overflow first.
    const long double u = Mul(t, Log2E);
    return Classify(Exp2(u), u, 0);
  }
  long double Tan(long double a) { return Classify(Elementary::Tan(a), a, 0); }
  // A comparison has no result for NaN.
  void Compare(long double a) {
    if (IsNan(a)) Fault(TFaultKind::InvalidOp);
  }
};

} // namespace

bool TExprProgram::RunChecked(std::span<const long double> values, long double& result, TEvalFault& fault,
                              long double* scratch) const noexcept {
  TCheckedArith m;
  long double* end = scratch; // one past the topmost value; end[-1] is the top
  for (const TCheckedInstr& in : FChecked) {
    switch (in.Op) {
    case TCheckedOp::Number: *end++ = in.Value; break;
    case TCheckedOp::Variable:
      if (in.Count < 0 || static_cast<std::size_t>(in.Count) >= values.size()) {
        fault = {TFaultKind::BadVariable, {}};
        return false;
      }
      *end++ = values[static_cast<std::size_t>(in.Count)];
      break;
    case TCheckedOp::BadLiteral:
    case TCheckedOp::BadExponent:
      fault = {TFaultKind::BadLiteral, FBadLiterals[static_cast<std::size_t>(in.Count)]};
      return false;
    case TCheckedOp::InvalidExponent: fault = {TFaultKind::InvalidOp, {}}; return false;
#define STREIFEN_BINARY_CASE(Op, ...)                                                         \
  case TCheckedOp::Op:                                                                        \
    --end;                                                                                    \
    end[-1] = BinaryKernel::Op##Kernel(end[-1], end[0], m);                                   \
    break;
      STREIFEN_BINARY_OPERATIONS(STREIFEN_BINARY_CASE)
#undef STREIFEN_BINARY_CASE
    case TCheckedOp::Negate: end[-1] = -end[-1]; break;
#define STREIFEN_FUNCTION_CASE(Op, ...)                                                       \
  case TCheckedOp::Op: end[-1] = FunctionKernel::Op##Kernel(end[-1], m); break;
      STREIFEN_FUNCTIONS(STREIFEN_FUNCTION_CASE)
#undef STREIFEN_FUNCTION_CASE
    case TCheckedOp::PowZero: end[-1] = 1.0L; break;
    case TCheckedOp::PowOne: break;
    case TCheckedOp::PowInt: end[-1] = PowerIntWith(end[-1], in.Count, m); break;
    case TCheckedOp::PowReal: end[-1] = PowerRealWith(end[-1], in.Value, m); break;
    }
    if (m.Failed) {
      fault = {m.Kind, {}};
      return false;
    }
  }
  result = end[-1];
  return true;
}
