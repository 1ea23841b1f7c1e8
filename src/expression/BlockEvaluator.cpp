// The fast list applied column by column to a block of points: each instruction runs once
// over all points of the block in a tight loop, so the dispatch and the call are paid once
// per block instead of once per point.
//
// Where the point-by-point runner refuses to vouch for a value (an operand that could hide
// a fault), the block runner writes NaN instead. NaN then survives every later instruction:
// arithmetic and the elementary functions keep it, and every instruction that could turn a
// non-finite operand into a finite value is one of those that refuse it. So a point whose
// result is finite is exactly a point the point-by-point runner vouches for, with the same
// value; every other point goes through the checked list as before.
//
// Arithmetic terms of x skip the column passes: their machine code keeps every value of a
// point in the unit's registers, where the columns would store and reload each in 80 bits.

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "expression/ElementaryFunctions.h"
#include "expression/ExprProgram.h"
#include "expression/FunctionTable.h"

namespace {

using namespace Elementary;

constexpr float Infinity = __builtin_inff();
constexpr long double Refused = __builtin_nanl("");

bool IsFinite(long double a) { return Abs(a) < Infinity; }

// Whether the point runner may apply a function with this guard to a.
[[gnu::always_inline]] inline bool Passes(TFastGuard guard, long double a) {
  switch (guard) {
  case TFastGuard::None: return true;
  case TFastGuard::Finite: return IsFinite(a);
  case TFastGuard::BelowTwo63: return Abs(a) < Two63;
  }
  return true;
}

} // namespace

TBlockScratch::TBlockScratch(const TExprProgram& program)
    : FRegisters((2 + program.FSpillSlots) * BlockSize), FScalar(program.ScratchSize()) {}

void TExprProgram::EvaluateBlock(const double* points, std::size_t count, double* values, bool* defined,
                                 TBlockScratch& scratch) const noexcept {
  const std::size_t n = count;
  // Only the first variable has a value here; a term that reads another one faults.
  const bool runFast = FFast.size() >= 2 && FVariableCount <= 1;
  long double* const A = scratch.FRegisters.data();
  long double* const S0 = A + TBlockScratch::BlockSize;
  long double* const spill = S0 + TBlockScratch::BlockSize;
  bool open[TBlockScratch::BlockSize];  // left to the checked list
  TPlainArith m;
  // The last instruction does not store its result: it tests it right away, once per point.
  // A finite result is vouched for; the rest, and points whose sin or cos of x the unit
  // cannot reduce, the checked list decides afterwards.
  auto finish = [&](std::size_t i, long double result) {
    const bool vouched = IsFinite(result) && (!FCheckXRange || Abs(static_cast<long double>(points[i])) < Two63);
    // Rounding to double overflows exactly when the rounded value is infinite.
    const double rounded = static_cast<double>(result);
    defined[i] = vouched && std::isfinite(rounded);
    values[i] = defined[i] ? rounded : 0.0;
    open[i] = !vouched;
  };
#define STREIFEN_EACH(BODY)                                                                   \
  for (std::size_t i = 0; i < n; ++i) {                                                       \
    BODY;                                                                                     \
  }                                                                                           \
  break
#define STREIFEN_PUT(EXPRESSION) STREIFEN_EACH(Put(i, EXPRESSION))
#define STREIFEN_X static_cast<long double>(points[i])
  auto step = [&](const TFastInstr* in, auto last) {
    auto Put = [&](std::size_t i, long double result) {
      if constexpr (decltype(last)::value) finish(i, result);
      else A[i] = result;
    };
    const double number = in->Number;
    const long double value = in->Value;
    long double* const slot = spill + static_cast<std::size_t>(in->Index) * TBlockScratch::BlockSize;
    // A push merged into the operation after it saves the running values first.
    if (in->Op == TFastOp::PushS0 || (in->Op >= TFastOp::PushLdX && in->Op <= TFastOp::PushDDivX))
      std::copy(A, A + n, S0);
    switch (in->Op) {
    case TFastOp::PushLdX:
    case TFastOp::LdX: STREIFEN_PUT(STREIFEN_X);
    case TFastOp::PushLdD:
    case TFastOp::LdD: STREIFEN_PUT(number);
    case TFastOp::PushLdT:
    case TFastOp::LdT: STREIFEN_PUT(value);
    case TFastOp::PushS0: break;
    case TFastOp::PushM: std::copy(A, A + n, slot); break;

#define STREIFEN_LEAF_CASES(S, OPERAND, CHECK_OPERAND)                                        \
  case TFastOp::Add##S: STREIFEN_PUT(A[i] + (OPERAND));                               \
  case TFastOp::Sub##S: STREIFEN_PUT(A[i] - (OPERAND));                               \
  case TFastOp::Mul##S: STREIFEN_PUT(A[i] * (OPERAND));                               \
  case TFastOp::Div##S:                                                                       \
    STREIFEN_EACH(const long double divisor = (OPERAND);                                      \
                  Put(i, !CHECK_OPERAND || IsFinite(divisor) ? A[i] / divisor : Refused));     \
  case TFastOp::RSub##S: STREIFEN_PUT((OPERAND) - A[i]);                              \
  case TFastOp::RDiv##S: STREIFEN_PUT(IsFinite(A[i]) ? (OPERAND) / A[i] : Refused);
      STREIFEN_LEAF_CASES(X, STREIFEN_X, true)
      STREIFEN_LEAF_CASES(D, number, false)
      STREIFEN_LEAF_CASES(T, value, false)
#undef STREIFEN_LEAF_CASES

#define STREIFEN_SLOT_CASES(S, SLOT)                                                          \
  case TFastOp::Add##S: STREIFEN_PUT((SLOT)[i] + A[i]);                               \
  case TFastOp::Sub##S: STREIFEN_PUT((SLOT)[i] - A[i]);                               \
  case TFastOp::Mul##S: STREIFEN_PUT((SLOT)[i] * A[i]);                               \
  case TFastOp::Div##S: STREIFEN_PUT(IsFinite(A[i]) ? (SLOT)[i] / A[i] : Refused);
      STREIFEN_SLOT_CASES(S0, S0)
      STREIFEN_SLOT_CASES(M, slot)
#undef STREIFEN_SLOT_CASES

    // Other variables have no value in a block (runFast is false for terms that read them).
    case TFastOp::PushLdV:
    case TFastOp::LdV:
    case TFastOp::AddV:
    case TFastOp::SubV:
    case TFastOp::MulV:
    case TFastOp::DivV:
    case TFastOp::RSubV:
    case TFastOp::RDivV: STREIFEN_PUT(Refused);

    case TFastOp::PushXAddD:
    case TFastOp::XAddD: STREIFEN_PUT(STREIFEN_X + number);
    case TFastOp::PushXSubD:
    case TFastOp::XSubD: STREIFEN_PUT(STREIFEN_X - number);
    case TFastOp::PushXMulD:
    case TFastOp::XMulD: STREIFEN_PUT(STREIFEN_X * number);
    case TFastOp::PushXDivD:
    case TFastOp::XDivD: STREIFEN_PUT(STREIFEN_X / number);
    case TFastOp::PushDSubX:
    case TFastOp::DSubX: STREIFEN_PUT(number - STREIFEN_X);
    case TFastOp::PushDDivX:
    case TFastOp::DDivX: STREIFEN_EACH(const long double x = STREIFEN_X; Put(i, IsFinite(x) ? number / x : Refused));

    case TFastOp::PushNegX:
    case TFastOp::NegX: STREIFEN_PUT(-STREIFEN_X);
    case TFastOp::Neg: STREIFEN_PUT(-A[i]);

      // Each function of the list: Push<Op>X, <Op>X and <Op>. On x, a BelowTwo63 guard is left
      // to the range check of x at the end, as the point runner leaves it to its entry check.
#define STREIFEN_FUNCTION_CASES(Op, code, name, alias, guard, ...)                            \
  case TFastOp::Push##Op##X:                                                                  \
  case TFastOp::Op##X:                                                                        \
    STREIFEN_EACH(const long double a = STREIFEN_X;                                           \
                  Put(i, TFastGuard::guard == TFastGuard::Finite && !IsFinite(a)              \
                             ? Refused                                                        \
                             : FunctionKernel::Op##Kernel(a, m)));                            \
  case TFastOp::Op:                                                                           \
    STREIFEN_EACH(const long double a = A[i];                                                 \
                  Put(i, Passes(TFastGuard::guard, a) ? FunctionKernel::Op##Kernel(a, m) : Refused));
      STREIFEN_FUNCTIONS(STREIFEN_FUNCTION_CASES)
#undef STREIFEN_FUNCTION_CASES

    case TFastOp::Pow0: STREIFEN_PUT(IsFinite(A[i]) ? 1.0L : Refused);
    case TFastOp::PushPowNX:
    case TFastOp::PowNX:
    case TFastOp::PowN: {
      // b^r by r - 1 multiplications from the left; the squares and cubes without a loop.
      const bool ofX = in->Op != TFastOp::PowN;
      const std::int32_t power = in->Index;
      if (power == 2) {
        for (std::size_t i = 0; i < n; ++i) {
          const long double b = ofX ? STREIFEN_X : A[i];
          Put(i, b * b);
        }
      } else if (power == 3) {
        for (std::size_t i = 0; i < n; ++i) {
          const long double b = ofX ? STREIFEN_X : A[i];
          Put(i, b * b * b);
        }
      } else {
        for (std::size_t i = 0; i < n; ++i) {
          const long double b = ofX ? STREIFEN_X : A[i];
          long double r = b;
          for (std::int32_t k = 1; k < power; ++k) r = r * b;
          Put(i, r);
        }
      }
      break;
    }
    case TFastOp::PowBig: STREIFEN_PUT(PowerIntWith(A[i], static_cast<long long>(value), m));
    case TFastOp::PowReal: STREIFEN_PUT(PowerRealWith(A[i], value, m));
    case TFastOp::End: break;
    }
  };
#undef STREIFEN_X
#undef STREIFEN_PUT
#undef STREIFEN_EACH

  // The checked list's verdict on point i.
  auto decide = [&](std::size_t i) {
    const long double x = points[i];
    long double result = 0;
    TEvalFault fault;
    const bool ok = RunChecked(std::span<const long double>(&x, 1), result, fault, scratch.FScalar.data());
    const double rounded = ok ? static_cast<double>(result) : 0.0;
    defined[i] = ok && std::isfinite(rounded);
    values[i] = defined[i] ? rounded : 0.0;
  };
  if (FMachineCode) {
    // A finite result is vouched for; an infinite one (a fault, or a finite 80-bit value
    // beyond the double range) and a refusal go to the checked list, which tells them apart.
    FMachineCode->Run(points, n, values);
    for (std::size_t i = 0; i < n; ++i) {
      defined[i] = std::isfinite(values[i]);
      if (!defined[i]) [[unlikely]] decide(i);
    }
    return;
  }
  if (runFast) {
    const TFastInstr* in = FFast.data();
    for (; in[1].Op != TFastOp::End; ++in) step(in, std::false_type{});
    step(in, std::true_type{});
  } else {
    std::fill(open, open + n, true);
  }
  for (std::size_t i = 0; i < n; ++i)
    if (open[i]) decide(i);
}
