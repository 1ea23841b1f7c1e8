#pragma once
// The function table of the term language, generated from the rows of FunctionList.h: for
// each function its names, token code, fast and checked operations and a German meaning.
// The tokenizer looks names up here, the compiler picks operations here, and the window's
// term help lists Name, Alias and Meaning from here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "expression/ElementaryFunctions.h"
#include "expression/ExprNode.h"
#include "expression/ExprProgram.h"
#include "expression/FastGuard.h"
#include "expression/FunctionList.h"

struct TFunctionRow {
  std::string_view Name;     // lower case, as typed in a term
  std::string_view Alias;    // a second name, or empty
  std::int32_t Token;        // token code and node kind
  TFastOp Fast;              // A = f(A)
  TFastOp FastX;             // A = f(X)
  TFastOp PushFastX;         // S0 = A, then A = f(X)
  TCheckedOp Checked;
  TFastGuard Guard;
  std::string_view Meaning;  // German, for the term help
};

#define STREIFEN_FUNCTION_ROW(Op, code, name, alias, guard, x87, meaning, ...) \
  TFunctionRow{name, alias, tk##Op, TFastOp::Op, TFastOp::Op##X, TFastOp::Push##Op##X,    \
               TCheckedOp::Op, TFastGuard::guard, meaning},
inline constexpr std::array FunctionTable{STREIFEN_FUNCTIONS(STREIFEN_FUNCTION_ROW)};
#undef STREIFEN_FUNCTION_ROW

// The value of each function over an arithmetic m (Elementary::TPlainArith for the fast
// list, the classifying arithmetic for the checked one): <Op>Kernel(a, m).
namespace FunctionKernel {
using namespace Elementary;
#define STREIFEN_FUNCTION_KERNEL(Op, code, name, alias, guard, x87, meaning, ...)             \
  template <class TArith> [[gnu::always_inline]] inline long double Op##Kernel(long double a, TArith& m) { \
    (void)m;                                                                                  \
    return __VA_ARGS__;                                                                       \
  }
STREIFEN_FUNCTIONS(STREIFEN_FUNCTION_KERNEL)
#undef STREIFEN_FUNCTION_KERNEL
} // namespace FunctionKernel

// The row of a token code, or nullptr when the code is no function.
constexpr const TFunctionRow* FindFunction(std::int32_t token) {
  for (const TFunctionRow& row : FunctionTable)
    if (row.Token == token) return &row;
  return nullptr;
}

// The row whose name or alias is name, or nullptr.
constexpr const TFunctionRow* FindFunctionName(std::string_view name) {
  for (const TFunctionRow& row : FunctionTable)
    if (row.Name == name || (!row.Alias.empty() && row.Alias == name)) return &row;
  return nullptr;
}

// True for the token codes of the function names.
constexpr bool IsFunctionCode(std::int32_t code) { return FindFunction(code) != nullptr; }

namespace FunctionTableChecks {

// Codes and names are unique, and no function code is one of the other token codes.
constexpr bool CodesAndNamesUnique() {
  for (const TFunctionRow& row : FunctionTable) {
    if (row.Token <= tkNegate || row.Token == tkPower || row.Name.empty()) return false;
    if (FindFunction(row.Token) != &row || FindFunctionName(row.Name) != &row) return false;
    if (!row.Alias.empty() && FindFunctionName(row.Alias) != &row) return false;
  }
  return true;
}

static_assert(CodesAndNamesUnique(), "function codes and names must be unique and apart from the other codes");
// The tree's function codes as the term language fixes them.
static_assert(tkCos == 10 && tkSin == 11 && tkTg == 12 && tkCtg == 13 && tkAbs == 14 && tkSign == 15 &&
              tkSqrt == 16 && tkLn == 17 && tkExp == 18 && tkArcsin == 19 && tkArccos == 20 &&
              tkArctg == 21 && tkArcctg == 22 && tkSh == 23 && tkCh == 24 && tkTh == 25 && tkCth == 26 &&
              tkHeaviside == 27);

} // namespace FunctionTableChecks
