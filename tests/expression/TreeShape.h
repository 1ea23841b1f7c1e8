#pragma once
// A compact prefix rendering of an expression tree for tests: numbers as written,
// variables as "$<index>", "(op left right)" for operators, "(neg a)", "(<name> arg)" for
// function calls, "(^ base exponent)" for powers and "null" for a missing operand.

#include <string>

#include "expression/ExprNode.h"

inline std::string TreeShape(const TExprNode* node) {
  if (!node) return "null";
  switch (node->Kind) {
  case tkNumber: return node->Text;
  case tkVariable: return "$" + node->Text;
  case tkPlus: return "(+ " + TreeShape(node->Left.get()) + " " + TreeShape(node->Right.get()) + ")";
  case tkMinus: return "(- " + TreeShape(node->Left.get()) + " " + TreeShape(node->Right.get()) + ")";
  case tkMul: return "(* " + TreeShape(node->Left.get()) + " " + TreeShape(node->Right.get()) + ")";
  case tkDiv: return "(/ " + TreeShape(node->Left.get()) + " " + TreeShape(node->Right.get()) + ")";
  case tkPower: return "(^ " + TreeShape(node->Left.get()) + " " + TreeShape(node->Right.get()) + ")";
  case tkNegate: return "(neg " + TreeShape(node->Left.get()) + (node->Right ? " extra" : "") + ")";
  default:
    return "(" + node->Text + "#" + std::to_string(node->Kind) + " " + TreeShape(node->Left.get()) +
           (node->Right ? " extra" : "") + ")";
  }
}
