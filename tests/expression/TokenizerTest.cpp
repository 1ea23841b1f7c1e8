#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expression/Tokenizer.h"

namespace {

// The token sequence of a text up to tkEnd, written compactly: codes by name, texts after
// a colon ("num:-2", "var:0", "sin:sin"); an unknown character shows as "?".
std::string Tokens(const std::string& text, const std::vector<std::string>& variables, bool* error = nullptr) {
  TTokenizer tokenizer(text, variables);
  std::string out;
  for (int guard = 0; guard < 100; ++guard) {
    std::int32_t code = 12345;
    std::string tokenText = "stale";
    tokenizer.NextToken(code, tokenText);
    std::string name;
    switch (code) {
    case tkEnd: name = "end"; break;
    case tkLParen: name = "("; break;
    case tkRParen: name = ")"; break;
    case tkPlus: name = "+"; break;
    case tkMinus: name = "-"; break;
    case tkMul: name = "*"; break;
    case tkDiv: name = "/"; break;
    case tkPower: name = "^"; break;
    case tkNumber: name = "num"; break;
    case tkVariable: name = "var"; break;
    case tkUnknown: name = "?"; break;
    default: name = "fn" + std::to_string(code); break;
    }
    if (!tokenText.empty()) name += ":" + tokenText;
    out += (out.empty() ? "" : " ") + name;
    if (code == tkEnd) break;
  }
  if (error) *error = tokenizer.FError;
  return out;
}

const std::vector<std::string> OnlyX{"x"};

TEST(Tokenizer, SequencesOfWellFormedTexts) {
  const struct {
    const char* Text;
    const char* Expected;
  } Cases[] = {
      {"-2", "num:-2 end"},                       // a minus that opens the text is folded
      {"(-2)", "( num:-2 ) end"},                 // ... and one right after a bracket
      {"x-2", "var:0 - num:2 end"},               // no folding after a name
      {"x^-2", "var:0 ^ - num:2 end"},            // nor after "^"
      {"x^(-2)", "var:0 ^ ( num:-2 ) end"},
      {"- 2", "- num:2 end"},                     // a blank between keeps them apart
      {"--2", "- - num:2 end"},                   // the second minus follows a minus
      {"-x", "- var:0 end"},                      // folding needs a digit
      {"2.5e-3", "num:2.5e-3 end"},
      {"1E+5", "num:1E+5 end"},
      {"007", "num:007 end"},
      {"2 5", "num:2 num:5 end"},                 // a blank ends a literal
      {"  x  *  3 ", "var:0 * num:3 end"},
      {"(x+1)/2", "( var:0 + num:1 ) / num:2 end"},
      {"", "end"},
      {"   ", "end"},
  };
  for (const auto& c : Cases) {
    bool error = true;
    EXPECT_EQ(Tokens(c.Text, OnlyX, &error), c.Expected) << c.Text;
    EXPECT_FALSE(error) << c.Text;
  }
}

TEST(Tokenizer, NamesFunctionsAndVariables) {
  const struct {
    const char* Text;
    const char* Expected;
  } Cases[] = {
      {"sin(x)", "fn11:sin ( var:0 ) end"},
      {"sinx", "var:-1 end"},            // a function name only as a whole name
      {"sin2", "var:-1 end"},
      {"x_1a", "var:-1 end"},            // one name
      {"h(x)", "fn27:h ( var:0 ) end"},
      {"heaviside", "fn27:heaviside end"},
      {"sgn", "fn15:sgn end"},
      {"sign", "fn15:sign end"},
      {"cos tg ctg abs sqrt ln exp", "fn10:cos fn12:tg fn13:ctg fn14:abs fn16:sqrt fn17:ln fn18:exp end"},
      {"arcsin arccos arctg arcctg", "fn19:arcsin fn20:arccos fn21:arctg fn22:arcctg end"},
      {"sh ch th cth", "fn23:sh fn24:ch fn25:th fn26:cth end"},
      {"SIN", "var:-1 end"},             // names are compared with regard to case
      {"y", "var:-1 end"},
      {"_", "var:-1 end"},
  };
  for (const auto& c : Cases) EXPECT_EQ(Tokens(c.Text, OnlyX), c.Expected) << c.Text;
}

TEST(Tokenizer, VariableIndexIgnoresCaseAndTakesTheFirstMatch) {
  EXPECT_EQ(Tokens("x", {"X"}), "var:0 end");
  EXPECT_EQ(Tokens("t x y", {"x", "t", "X"}), "var:1 var:0 var:-1 end");
  EXPECT_EQ(Tokens("ln", {"ln"}), "fn17:ln end"); // function names win over Variables
  EXPECT_EQ(Tokens("x", {}), "var:-1 end");
}

TEST(Tokenizer, MalformedLiteralsGiveTheTextReadSoFarAndAnError) {
  const struct {
    const char* Text;
    const char* Expected;
  } Cases[] = {
      {"2.", "num:2. end"},
      {"2.x", "num:2. var:0 end"},       // the tokenizer goes on after the error
      {"2e", "num:2e end"},
      {"2e+", "num:2e+ end"},
      {"2exp(x)", "num:2e var:-1 ( var:0 ) end"}, // "e" is an exponent mark, "xp" a name
      {"1.e5", "num:1. var:-1 end"},
  };
  for (const auto& c : Cases) {
    bool error = false;
    EXPECT_EQ(Tokens(c.Text, {"x"}, &error), c.Expected) << c.Text;
    EXPECT_TRUE(error) << c.Text;
  }
}

TEST(Tokenizer, CharactersOutsideEveryClassAreUnknownAndAnError) {
  const char* Texts[] = {".5", "x!", "1,5", "x\t", "x;", "50%", "\xe4", "\x80", "\xff"};
  for (const char* text : Texts) {
    bool error = false;
    const std::string tokens = Tokens(text, OnlyX, &error);
    EXPECT_NE(tokens.find('?'), std::string::npos) << text;
    EXPECT_TRUE(error) << text;
  }
  bool error = false;
  EXPECT_EQ(Tokens(std::string("x\0x", 3), OnlyX, &error), "var:0 ? var:0 end");
  EXPECT_TRUE(error);
  EXPECT_EQ(Tokens("x\ny", {"x", "y"}, &error), "var:0 ? var:1 end");
}

TEST(Tokenizer, EndRepeatsAndLeavesTheScanState) {
  const std::string text = "x ";
  TTokenizer tokenizer(text, OnlyX);
  std::int32_t code = 0;
  std::string tokenText;
  tokenizer.NextToken(code, tokenText);
  ASSERT_EQ(code, tkVariable);
  for (int i = 0; i < 3; ++i) {
    tokenizer.NextToken(code, tokenText);
    EXPECT_EQ(code, tkEnd);
    EXPECT_EQ(tokenText, "");
    EXPECT_EQ(tokenizer.FToken, tkVariable);
    EXPECT_EQ(tokenizer.FPrevToken, tkEnd);
  }
}

} // namespace
