#pragma once
// A compact prefix rendering of an expression tree for tests: numbers as written,
// variables as "$<index>", "(op left right)" for operators, "(neg a)", "(<name>:<kind> arg)"
// for function calls (the text as written and the kind's code name, "(sgn:tkSign $0)"),
// "(^ base exponent)" for powers and "null" for a missing operand.

#include <cstdint>
#include <string>

#include "expression/ExprNode.h"

// The code name of a function kind, written out here rather than taken from the function
// table, so that a shape test notices a wrong code in the table.
inline std::string KindName(std::int32_t kind) {
  switch (kind) {
  case 10: return "tkCos";
  case 11: return "tkSin";
  case 12: return "tkTg";
  case 13: return "tkCtg";
  case 14: return "tkAbs";
  case 15: return "tkSign";
  case 16: return "tkSqrt";
  case 17: return "tkLn";
  case 18: return "tkExp";
  case 19: return "tkArcsin";
  case 20: return "tkArccos";
  case 21: return "tkArctg";
  case 22: return "tkArcctg";
  case 23: return "tkSh";
  case 24: return "tkCh";
  case 25: return "tkTh";
  case 26: return "tkCth";
  case 27: return "tkHeaviside";
  }
  return "kind" + std::to_string(kind);
}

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
    return "(" + node->Text + ":" + KindName(node->Kind) + " " + TreeShape(node->Left.get()) +
           (node->Right ? " extra" : "") + ")";
  }
}
