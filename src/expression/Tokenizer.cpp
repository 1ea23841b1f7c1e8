/*
 * Cuts a term text into tokens, one per call: blanks are skipped, the first character picks the
 * kind of token, and literals and names are read to their end. FToken keeps the last code, so that
 * a minus can be judged by what stands before it. Names end up as a function's code or as a
 * variable's index.
 */
#include "expression/Tokenizer.h"

#include <algorithm>
#include <string_view>

#include "platform/AsciiCase.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

} // namespace

std::string VariableIndexText(const std::string& name, const std::vector<std::string>& variables) {
  for (std::size_t i = 0; i < variables.size(); ++i)
    if (EqualIgnoringCase(variables[i], name)) return std::to_string(i);
  return "-1";
}

void TTokenizer::NextToken(std::int32_t& code, std::string& tokenText) {
  tokenText.clear();
  while (!AtEnd() && Current() == ' ') ++FPos;
  if (AtEnd()) {
    code = tkEnd;
    return;
  }
  const char c = Current();
  switch (c) {
  case '(': code = tkLParen; break;
  case ')': code = tkRParen; break;
  case '+': code = tkPlus; break;
  case '*': code = tkMul; break;
  case '/': code = tkDiv; break;
  case '^': code = tkPower; break;
  case '-':
    // A minus that opens the text or a bracket and touches a digit belongs to the literal.
    if (FPos < FText.size() && IsDigit(FText[FPos]) && (FToken == tkEnd || FToken == tkLParen)) {
      // In "(-3" the literal becomes "-3"; in "2-3" the last token is a number, so the minus stays
      // an operator.
      ++FPos;
      const std::string digits = ReadNumber();
      tokenText.push_back('-');
      tokenText += digits;
      // The shared step after the switch advances by one; without this step back the character
      // after the literal would be skipped.
      --FPos;
      code = tkNumber;
    } else {
      code = tkMinus;
    }
    break;
  default:
    if (IsDigit(c)) {
      tokenText = ReadNumber();
      --FPos;
      code = tkNumber;
    } else if (IsNameStart(c)) {
      const std::size_t start = FPos;
      while (!AtEnd() && IsNameChar(Current())) ++FPos;
      tokenText.assign(FText, start - 1, FPos - start);
      --FPos;
      // Compared byte for byte: the parser works on the lower-cased text.
      if (const TFunctionRow* function = FindFunctionName(tokenText)) {
        code = function->Token;
      } else {
        // Function names are tried first and hide a variable of the same spelling. An unknown name
        // still gives tkVariable, with the text "-1".
        code = tkVariable;
        tokenText = VariableIndexText(tokenText, FVariables);
      }
    } else {
      code = tkUnknown;
      FError = true;
    }
  }
  ++FPos;
  // FToken changes only here, because the minus case still needs the previous code.
  FPrevToken = FToken;
  FToken = code;
}

std::string TTokenizer::ReadNumber() {
  const std::size_t start = FPos;
  auto readDigits = [this] { while (!AtEnd() && IsDigit(Current())) ++FPos; };
  // For "12+3" read from position 1, FPos stops at 3 and substr(0, 2) gives "12".
  auto gathered = [&] { return FText.substr(start - 1, FPos - start); };
  readDigits();
  if (AtEnd()) return gathered();
  if (Current() == '.') {
    ++FPos;
    if (AtEnd() || !IsDigit(Current())) {
      FError = true;
      return gathered();
    }
    readDigits();
  }
  if (AtEnd()) return gathered();
  // An "e" right after the digits counts as an exponent mark: "2exp" is a malformed literal with
  // the text "2e".
  if (Current() == 'e' || Current() == 'E') {
    ++FPos;
    if (AtEnd()) {
      FError = true;
      return gathered();
    }
    if (Current() == '+' || Current() == '-') ++FPos;
    if (AtEnd() || !IsDigit(Current())) {
      FError = true;
      return gathered();
    }
    readDigits();
  }
  return gathered();
}
