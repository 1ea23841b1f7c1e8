// The fast list applied column by column to a block of points: each instruction runs once
// over all points of the block in a tight loop, so the dispatch and the call are paid once
// per block instead of once per point.
//
// Where the point-by-point runner refuses to vouch for a value (an operand that could hide
// a fault), the block runner writes NaN instead, which no later instruction turns finite: a
// finite result is vouched for, every other point goes through the checked list.
// Why this is exact: docs/exactness.md, "Fast evaluation and machine code".
//
// Arithmetic terms of x skip the column passes: their machine code keeps every value of a
// point in the unit's registers, where the columns would store and reload each in 80 bits.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <type_traits>

#include <immintrin.h>

#include "expression/ElementaryFunctions.h"
#include "expression/ExprProgram.h"
#include "expression/FastGuard.h"
#include "expression/OperationTable.h"

namespace {

using namespace Elementary;

constexpr long double Refused = __builtin_nanl("");

// An operand of an operation at point i: the columns A, S0 and the spilled slot, x, or the
// instruction's constants. Other variables have no value in a block (terms that read them
// do not run the columns).
template <TOperand Operand>
[[gnu::always_inline]] inline long double Read(const long double* A, const long double* S0, const long double* slot,
                                               const double* points, double number, long double value, std::size_t i) {
  if constexpr (Operand == TOperand::A) return A[i];
  else if constexpr (Operand == TOperand::X) return points[i];
  else if constexpr (Operand == TOperand::V) return Refused;
  else if constexpr (Operand == TOperand::D) return number;
  else if constexpr (Operand == TOperand::T) return value;
  else if constexpr (Operand == TOperand::S0) return S0[i];
  else return slot[i];
}

} // namespace

TBlockScratch::TBlockScratch(const TExprProgram& program)
    : FRegisters((2 + program.FSpillSlots) * BlockSize), FScalar(program.ScratchSize()) {}

void TExprProgram::EvaluateBlock(const double* points, std::size_t count, double* values, bool* defined,
                                 TBlockScratch& scratch, bool ordered) const noexcept {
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
    const bool vouched =
        IsFinite(result) && (!FCheckXRange || Passes(TFastGuard::BelowTwo63, static_cast<long double>(points[i])));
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
  auto step = [&](const TFastInstr* in, auto last) {
    auto Put = [&](std::size_t i, long double result) {
      if constexpr (decltype(last)::value) finish(i, result);
      else A[i] = result;
    };
    const double number = in->Number;
    const long double value = in->Value;
    long double* const slot = spill + static_cast<std::size_t>(in->Index) * TBlockScratch::BlockSize;
    switch (in->Op) {
    case TFastOp::PushLdX:
      std::copy(A, A + n, S0);
      [[fallthrough]];
    case TFastOp::LdX: STREIFEN_PUT(static_cast<long double>(points[i]));
    case TFastOp::PushLdD:
      std::copy(A, A + n, S0);
      [[fallthrough]];
    case TFastOp::LdD: STREIFEN_PUT(number);
    case TFastOp::PushLdT:
      std::copy(A, A + n, S0);
      [[fallthrough]];
    case TFastOp::LdT: STREIFEN_PUT(value);
    case TFastOp::PushS0: std::copy(A, A + n, S0); break;
    case TFastOp::PushM: std::copy(A, A + n, slot); break;
    // Other variables have no value in a block (runFast is false for terms that read them).
    case TFastOp::PushLdV:
    case TFastOp::LdV: STREIFEN_PUT(Refused);

      // Every arithmetic operation and function in every form, from their rows. On x, a
      // BelowTwo63 guard is left to the range check of x at the end, as the point runner
      // leaves it to its entry check.
#define STREIFEN_PUSHED_FORM(pushed, op)                                                      \
  case TFastOp::pushed:                                                                       \
    std::copy(A, A + n, S0);                                                                  \
    [[fallthrough]];
#define STREIFEN_BINARY_FORM(op, Op, guard, x87, left, right)                                         \
  case TFastOp::op:                                                                                   \
    STREIFEN_EACH(const long double l = Read<TOperand::left>(A, S0, slot, points, number, value, i);  \
                  const long double r = Read<TOperand::right>(A, S0, slot, points, number, value, i); \
                  Put(i, PassesRight(TFastGuard::guard, TOperand::right, r)                           \
                             ? BinaryKernel::Op##Kernel(l, r, m)                                      \
                             : Refused));
#define STREIFEN_UNARY_FORM(op, Op, guard, x87, operand)                                                \
  case TFastOp::op:                                                                                     \
    STREIFEN_EACH(const long double a = Read<TOperand::operand>(A, S0, slot, points, number, value, i); \
                  Put(i, PassesUnary(TFastGuard::guard, TOperand::operand, a)                           \
                             ? UnaryKernel::Op##Kernel(a, *in, m)                                       \
                             : Refused));
      STREIFEN_FAST_FORMS
#undef STREIFEN_PUSHED_FORM
#undef STREIFEN_BINARY_FORM
#undef STREIFEN_UNARY_FORM
    case TFastOp::End: break;
    }
  };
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
    FMachineCode->Run(points, n, values, ordered);
    // One branch-free pass, two values at a time in the vector unit (v - v is 0 exactly for a
    // finite v); the checked list runs only in the rare block with a point left to it.
    // Four values give four bits, and the bits four bytes of true and false at once.
    static constexpr std::uint32_t Bytes[16] = {
        0x00000000, 0x00000001, 0x00000100, 0x00000101, 0x00010000, 0x00010001, 0x00010100, 0x00010101,
        0x01000000, 0x01000001, 0x01000100, 0x01000101, 0x01010000, 0x01010001, 0x01010100, 0x01010101};
    static_assert(sizeof(bool) == 1);
    auto finite = [&](std::size_t i) {
      const __m128d v = _mm_loadu_pd(values + i);
      return _mm_movemask_pd(_mm_cmpeq_pd(_mm_sub_pd(v, v), _mm_setzero_pd()));
    };
    int finiteMask = 15;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      const int four = finite(i) | (finite(i + 2) << 2);
      std::memcpy(defined + i, &Bytes[four], 4);
      finiteMask &= four;
    }
    bool allFinite = finiteMask == 15;
    for (; i < n; ++i) {
      defined[i] = std::isfinite(values[i]);
      allFinite &= defined[i];
    }
    if (!allFinite) [[unlikely]]
      for (std::size_t i = 0; i < n; ++i)
        if (!defined[i]) decide(i);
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
