#pragma once
// Token codes, shared by the tokenizer and the node kinds of the expression tree.

#include <cstdint>
#include <memory>
#include <string>

#include "expression/FunctionList.h"

// The function codes tkCos (10) .. tkHeaviside (27) come from the function list.
#define STREIFEN_TOKEN_CODE(Op, code, ...) tk##Op = code,
enum : std::int32_t {
  tkEnd = 0, tkLParen = 1, tkRParen = 2, tkPlus = 3, tkMinus = 4, tkMul = 5, tkDiv = 6,
  tkNumber = 7, tkVariable = 8, tkNegate = 9,
  STREIFEN_FUNCTIONS(STREIFEN_TOKEN_CODE)
  tkPower = 31,
};
#undef STREIFEN_TOKEN_CODE

struct TExprNode;

// Releases a tree without recursion, so that any tree that parses can be freed.
struct TExprNodeDeleter {
  void operator()(TExprNode* node) const noexcept;
};
using TExprTree = std::unique_ptr<TExprNode, TExprNodeDeleter>;

struct TExprNode {
  std::int32_t Kind = 0;  // a token code, or tkNegate
  std::string Text;       // literal, variable index or function name, by kind
  TExprTree Left;         // first operand, function argument or base
  TExprTree Right;        // second operand or exponent
};
