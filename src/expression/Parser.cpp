#include "expression/Parser.h"

TParseResult ParseFormula(const std::string& text, const std::vector<std::string>& variables) {
  return TExprParser(text, variables).Parse();
}

TParseResult TExprParser::Parse() {
  TParseResult result;
  try {
    result.Tree = ParseExpression();
  } catch (const ESyntaxError&) {
    result.Tree.reset();
  }
  // The tokenizer records malformed literals and unknown characters without stopping.
  result.Error = FError || FTokenizer.FError;
  if (result.Error || FDepth != 0) result.Tree.reset();
  return result;
}

void TExprParser::SyntaxError() {
  FError = true;
  throw ESyntaxError{};
}

void TExprParser::NextToken() { FTokenizer.NextToken(FCode, FText); }

TExprTree TExprParser::NewNode(std::int32_t kind, std::string text, TExprTree left, TExprTree right) {
  TExprTree node(new TExprNode);
  node->Kind = kind;
  node->Text = std::move(text);
  node->Left = std::move(left);
  node->Right = std::move(right);
  return node;
}

// expression = term { ("+" | "-") term }, ending at the end of the text or at a ")" that
// stays the current token for the caller.
TExprTree TExprParser::ParseExpression() {
  TExprTree result = ParseTerm();
  for (;;) {
    if (FCode == tkEnd) break;
    if (FCode == tkRParen) {
      --FDepth; // below 0 at the outermost level: the parse ends here and fails
      break;
    }
    if (FCode != tkPlus && FCode != tkMinus) SyntaxError();
    const std::int32_t op = FCode;
    TExprTree right = ParseTerm();
    result = NewNode(op, {}, std::move(result), std::move(right));
  }
  return result;
}

// term = [sign] factor { ("*" | "/") factor }; a sign is allowed only where a term opens the
// text, a bracket or a function argument: "-", "+" or "-+"; a "-" covers the whole term.
TExprTree TExprParser::ParseTerm() {
  NextToken();
  bool negate = false;
  if (FTokenizer.FPrevToken == tkEnd || FTokenizer.FPrevToken == tkLParen) {
    if (FCode == tkMinus) {
      negate = true;
      NextToken();
    }
    if (FCode == tkPlus) NextToken();
  }
  TExprTree result = ParseFactor();
  while (FCode == tkMul || FCode == tkDiv) {
    const std::int32_t op = FCode;
    NextToken();
    TExprTree right = ParseFactor();
    result = NewNode(op, {}, std::move(result), std::move(right));
  }
  if (negate) result = NewNode(tkNegate, {}, std::move(result));
  return result;
}

// The expression after a "(" of a bracket or a function argument, one nesting level deeper.
TExprTree TExprParser::ParseNested() {
  if (FNesting >= MaxNesting) SyntaxError();
  ++FDepth;
  ++FNesting;
  TExprTree result = ParseExpression();
  --FNesting;
  return result;
}

// factor = ( "(" expression ")" | number | variable | function "(" expression ")" )
//          { "^" ( number | "(" number ")" ) }
TExprTree TExprParser::ParseFactor() {
  TExprTree result;
  if (FCode == tkLParen) {
    result = ParseNested();
  } else {
    if (FCode != tkNumber && FCode != tkVariable && !IsFunctionCode(FCode)) SyntaxError();
    const std::int32_t kind = FCode;
    std::string text = FText;
    if (kind == tkVariable && text == "-1") SyntaxError(); // a name without a value
    if (kind == tkNumber || kind == tkVariable) {
      result = NewNode(kind, std::move(text));
    } else {
      NextToken();
      if (FCode != tkLParen) SyntaxError();
      TExprTree argument = ParseNested();
      result = NewNode(kind, std::move(text), std::move(argument));
    }
  }
  NextToken();
  while (FCode == tkPower) {
    NextToken();
    const bool bracket = FCode == tkLParen;
    if (bracket) NextToken();
    if (FCode != tkNumber) SyntaxError();
    result = NewNode(tkPower, {}, std::move(result), NewNode(tkNumber, FText));
    if (bracket) {
      NextToken();
      if (FCode != tkRParen) SyntaxError();
    }
    NextToken();
  }
  return result;
}
