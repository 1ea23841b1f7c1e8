#pragma once
// Token codes, shared by the tokenizer and the node kinds of the expression tree.

#include <cstdint>
#include <memory>
#include <string>

enum : std::int32_t {
  tkEnd = 0, tkLParen = 1, tkRParen = 2, tkPlus = 3, tkMinus = 4, tkMul = 5, tkDiv = 6,
  tkNumber = 7, tkVariable = 8, tkNegate = 9,
  tkCos = 10, tkSin = 11, tkTg = 12, tkCtg = 13, tkAbs = 14, tkSign = 15, tkSqrt = 16,
  tkLn = 17, tkExp = 18, tkArcsin = 19, tkArccos = 20, tkArctg = 21, tkArcctg = 22,
  tkSh = 23, tkCh = 24, tkTh = 25, tkCth = 26, tkHeaviside = 27,
  tkPower = 31,
};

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
