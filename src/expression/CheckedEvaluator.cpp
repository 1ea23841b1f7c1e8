#include <cmath>

#include "expression/ElementaryFunctions.h"
#include "expression/ExprProgram.h"

namespace {

using namespace Elementary;

bool IsNan(long double a) { return __builtin_isnan(a); }
bool IsInf(long double a) { return __builtin_isinf(a); }
bool IsFinite(long double a) { return __builtin_isfinite(a); }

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
  long double* top = scratch - 1; // the topmost value
  for (const TCheckedInstr& in : FChecked) {
    switch (in.Op) {
    case tkNumber: *++top = in.Value; break;
    case tkVariable:
      if (in.Count < 0 || static_cast<std::size_t>(in.Count) >= values.size()) {
        fault = {TFaultKind::BadVariable, {}};
        return false;
      }
      *++top = values[static_cast<std::size_t>(in.Count)];
      break;
    case ckBadLiteral: fault = {TFaultKind::BadLiteral, FBadLiterals[static_cast<std::size_t>(in.Count)]}; return false;
    case ckInvalidExponent: fault = {TFaultKind::InvalidOp, {}}; return false;
    case tkPlus: --top; *top = m.Add(top[0], top[1]); break;
    case tkMinus: --top; *top = m.Sub(top[0], top[1]); break;
    case tkMul: --top; *top = m.Mul(top[0], top[1]); break;
    case tkDiv: --top; *top = m.Div(top[0], top[1]); break;
    case tkNegate: *top = -*top; break;
    case tkCos: *top = Cos(*top); break;
    case tkSin: *top = Sin(*top); break;
    case tkTg: *top = m.Tan(*top); break;
    case tkCtg: *top = CtgWith(*top, m); break;
    case tkAbs: *top = Abs(*top); break;
    case tkSign:
      m.Compare(*top);
      *top = *top < 0 ? -1.0L : *top > 0 ? 1.0L : 0.0L;
      break;
    case tkSqrt: *top = m.Sqrt(*top); break;
    case tkLn: *top = m.Ln(*top); break;
    case tkExp: *top = m.Exp(*top); break;
    case tkArcsin: *top = ArcSinWith(*top, m); break;
    case tkArccos: *top = ArcCosWith(*top, m); break;
    case tkArctg: *top = ArcTg(*top); break;
    case tkArcctg: *top = ArcCtgWith(*top, m); break;
    case tkSh: *top = ShWith(*top, m); break;
    case tkCh: *top = ChWith(*top, m); break;
    case tkTh: *top = ThWith(*top, m); break;
    case tkCth: *top = CthWith(*top, m); break;
    case tkHeaviside:
      m.Compare(*top);
      *top = *top >= 0 ? 1.0L : 0.0L;
      break;
    case ckPowZero: *top = 1.0L; break;
    case ckPowOne: break;
    case ckPowInt: *top = PowerIntWith(*top, in.Count, m); break;
    case ckPowReal: *top = PowerRealWith(*top, in.Value, m); break;
    default: break;
    }
    if (m.Failed) {
      fault = {m.Kind, {}};
      return false;
    }
  }
  result = *top;
  return true;
}
