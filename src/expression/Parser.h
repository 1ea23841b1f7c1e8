#pragma once
// The recursive-descent parser of the term language: builds the expression tree of a
// lower-cased term text. Internal to the expression component.

#include <cstdint>
#include <string>
#include <vector>

#include "expression/ExprNode.h"
#include "expression/Tokenizer.h"

// Deepest nesting of brackets and function arguments a term may have; deeper nesting is a
// syntax error, so that the recursion of the parser stays far from the end of the stack.
inline constexpr std::int32_t MaxNesting = 256;

struct TParseResult {
  TExprTree Tree;     // the tree; empty when the parse failed
  bool Error = false; // a syntax error was recorded (brackets that do not match are not one)
};

// Parses text (already lower-cased) with the given variable names. A name that is neither a
// function name nor in variables is a syntax error.
TParseResult ParseFormula(const std::string& text, const std::vector<std::string>& variables);

class TExprParser {
public:
  TExprParser(const std::string& text, const std::vector<std::string>& variables)
      : FTokenizer(text, variables) {}
  TParseResult Parse();

private:
  struct ESyntaxError {};

  // Records a syntax error and abandons the parse: once one is recorded the term fails,
  // whatever follows.
  [[noreturn]] void SyntaxError();
  void NextToken();
  TExprTree ParseExpression();
  TExprTree ParseTerm();
  TExprTree ParseFactor();
  TExprTree ParseNested();
  static TExprTree NewNode(std::int32_t kind, std::string text = {}, TExprTree left = {}, TExprTree right = {});

  TTokenizer FTokenizer;
  std::int32_t FCode = tkEnd; // the current token
  std::string FText;
  std::int32_t FDepth = 0;    // brackets opened minus closed, exponent brackets not counted
  std::int32_t FNesting = 0;  // nested sub-expressions now open
  bool FError = false;
};
