#pragma once
// The tokenizer of the term language: cuts the lower-cased term text into tokens for the
// parser. Internal to the expression component; exposed in a header so tests can read the
// token sequence directly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "expression/ExprNode.h"
#include "expression/FunctionTable.h"

// Code of a character outside every character class (tab, "!", ",", ".", NUL, bytes from
// 128 up). Never a node kind; the parser rejects it wherever it stands.
inline constexpr std::int32_t tkUnknown = -1;

// The decimal text of the 0-based position of the first entry equal to name without regard
// to letter case (A-Z against a-z), or "-1" when no entry matches.
std::string VariableIndexText(const std::string& name, const std::vector<std::string>& variables);

class TTokenizer {
public:
  // Scans text (not copied: it must outlive the tokenizer) with the names of variables.
  TTokenizer(const std::string& text, const std::vector<std::string>& variables)
      : FText(text), FVariables(variables) {}

  // Reads the next token from FPos on into code and tokenText. At the end of the text it
  // gives tkEnd and leaves the scan state as it is, so every later call gives tkEnd again.
  // A malformed number literal still gives a tkNumber token with the text read so far, and
  // an unknown character gives tkUnknown; both set FError.
  void NextToken(std::int32_t& code, std::string& tokenText);

  std::size_t FPos = 1;            // 1-based position of the next character to examine
  std::int32_t FToken = tkEnd;     // code of the last token delivered
  std::int32_t FPrevToken = tkEnd; // code of the token delivered before that
  bool FError = false;             // a malformed literal or an unknown character was met

private:
  // The digits, point, exponent mark and exponent sign of a literal from FPos on; FPos ends
  // on the first character after them (or where a malformed literal was noticed).
  std::string ReadNumber();
  bool AtEnd() const { return FPos > FText.size(); }
  char Current() const { return FText[FPos - 1]; }

  const std::string& FText;
  const std::vector<std::string>& FVariables;
};
