#pragma once
// The arithmetic operations generated from the rows of OperationList.h: for each binary
// operation the node kind it computes and its fast operation for every place of its
// operands, which the compiler looks up here; and the values of all operations, functions
// included, as the runners compute them.

#include <array>
#include <cstdint>

#include "expression/ElementaryFunctions.h"
#include "expression/ExprNode.h"
#include "expression/ExprProgram.h"
#include "expression/FastGuard.h"
#include "expression/FunctionTable.h"
#include "expression/OperationList.h"

struct TBinaryRow {
  std::int32_t Token;              // the node kind
  TCheckedOp Checked;
  TFastGuard Guard;                // what the right operand must pass
  std::array<TFastOp, 4> Leaf;     // A = A op src for src X, V, D, T
  std::array<TFastOp, 4> LeafLeft; // A = src op A, the same as Leaf where the operation commutes
  std::array<TFastOp, 2> Slot;     // A = slot op A for slot 0 and a spilled slot
  TFastOp XWithD;                  // A = X op D
  TFastOp DWithX;                  // A = D op X, the same as XWithD where the operation commutes
};

#define STREIFEN_BINARY_ROW(Op, token, order, guard, ...)                                                       \
  TBinaryRow{token,                                                                                             \
             TCheckedOp::Op,                                                                                    \
             TFastGuard::guard,                                                                                 \
             {TFastOp::Op##X, TFastOp::Op##V, TFastOp::Op##D, TFastOp::Op##T},                                  \
             {STREIFEN_PICK_##order(TFastOp::R##Op##X, TFastOp::Op##X),                                         \
              STREIFEN_PICK_##order(TFastOp::R##Op##V, TFastOp::Op##V),                                         \
              STREIFEN_PICK_##order(TFastOp::R##Op##D, TFastOp::Op##D),                                         \
              STREIFEN_PICK_##order(TFastOp::R##Op##T, TFastOp::Op##T)},                                        \
             {TFastOp::Op##S0, TFastOp::Op##M},                                                                 \
             TFastOp::X##Op##D,                                                                                 \
             STREIFEN_PICK_##order(TFastOp::D##Op##X, TFastOp::X##Op##D)},
inline constexpr std::array BinaryTable{STREIFEN_BINARY_OPERATIONS(STREIFEN_BINARY_ROW)};
#undef STREIFEN_BINARY_ROW

// The row of a node kind, or nullptr when the kind is no binary operation.
constexpr const TBinaryRow* FindBinary(std::int32_t token) {
  for (const TBinaryRow& row : BinaryTable)
    if (row.Token == token) return &row;
  return nullptr;
}

// The value of each binary operation: <Op>Kernel(l, r, m) over an arithmetic m
// (Elementary::TPlainArith for the fast list, the classifying arithmetic for the checked one).
namespace BinaryKernel {
using namespace Elementary;
#define STREIFEN_BINARY_KERNEL(Op, token, order, guard, x87, ...)                                               \
  template <class TArith>                                                                                       \
  [[gnu::always_inline]] inline long double Op##Kernel(long double l, long double r, TArith& m) {               \
    return __VA_ARGS__;                                                                                         \
  }
STREIFEN_BINARY_OPERATIONS(STREIFEN_BINARY_KERNEL)
#undef STREIFEN_BINARY_KERNEL
} // namespace BinaryKernel

// The value of each unary operation and function of the fast list: <Op>Kernel(a, in, m).
namespace UnaryKernel {
using namespace Elementary;
#define STREIFEN_UNARY_KERNEL(Op, forms, guard, x87, ...)                                                       \
  template <class TArith>                                                                                       \
  [[gnu::always_inline]] inline long double Op##Kernel(long double a, const TFastInstr& in, TArith& m) {        \
    (void)a;                                                                                                    \
    (void)in;                                                                                                   \
    (void)m;                                                                                                    \
    return __VA_ARGS__;                                                                                         \
  }
#define STREIFEN_FUNCTION_UNARY_KERNEL(Op, ...)                                                                 \
  template <class TArith>                                                                                       \
  [[gnu::always_inline]] inline long double Op##Kernel(long double a, const TFastInstr&, TArith& m) {           \
    return FunctionKernel::Op##Kernel(a, m);                                                                    \
  }
STREIFEN_UNARY_OPERATIONS(STREIFEN_UNARY_KERNEL)
STREIFEN_FUNCTIONS(STREIFEN_FUNCTION_UNARY_KERNEL)
#undef STREIFEN_UNARY_KERNEL
#undef STREIFEN_FUNCTION_UNARY_KERNEL
} // namespace UnaryKernel

namespace OperationTableChecks {

// A guard on one operand of an operation that commutes would be skipped where the compiler
// puts that operand on the other side.
#define STREIFEN_GUARD_CHECK(Op, token, order, guard, ...)                                                      \
  static_assert(STREIFEN_PICK_##order(true, TFastGuard::guard == TFastGuard::None),                             \
                #Op " has a guard: its operands' order matters, so it must be Ordered");
STREIFEN_BINARY_OPERATIONS(STREIFEN_GUARD_CHECK)
#undef STREIFEN_GUARD_CHECK

// Each node kind has one row, and it is none of the other node kinds.
constexpr bool TokensUnique() {
  for (const TBinaryRow& row : BinaryTable) {
    if (FindBinary(row.Token) != &row || FindFunction(row.Token) != nullptr) return false;
    if (row.Token == tkNumber || row.Token == tkVariable || row.Token == tkNegate || row.Token == tkPower) return false;
  }
  return true;
}
static_assert(TokensUnique(), "every binary operation computes a node kind of its own");

} // namespace OperationTableChecks
