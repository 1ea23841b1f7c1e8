#include <gtest/gtest.h>

#include <string>

#include "TreeShape.h"
#include "expression/ExprEngine.h"
#include "expression/FunctionTable.h"
#include "expression/Parser.h"
#include "support/FakeDialogs.h"

namespace {

constexpr const char* TermError = "Fehler im Funktionsterm.";

// A component with Variables holding "x", as the program sets it up.
struct ParserTest : ::testing::Test {
  ParserTest() { Engine.Variables() = {"x"}; }
  // The shape of the tree the term gives, or "no tree"; checks the message count on the way.
  std::string ShapeOf(const std::string& term) {
    Dialogs.Clear();
    Engine.SetFormula(term);
    const std::size_t messages = Dialogs.Texts(TDialogKind::Message).size();
    EXPECT_EQ(messages, Engine.Tree() ? 0u : 1u) << term;
    return Engine.Tree() ? TreeShape(Engine.Tree()) : "no tree";
  }
  TFakeDialogs Dialogs;
  TExprEngine Engine{Dialogs};
};

TEST_F(ParserTest, ShapesOfWellFormedTerms) {
  const struct {
    const char* Term;
    const char* Shape;
  } Cases[] = {
      {"x", "$0"},
      {"4-x^2", "(- 4 (^ $0 2))"},            // the start-up term
      {"-2^2", "(^ -2 2)"},                   // a folded minus binds tighter than ^
      {"-x^2", "(neg (^ $0 2))"},
      {"0-2^2", "(- 0 (^ 2 2))"},
      {"-2*x", "(* -2 $0)"},
      {"-x*x", "(neg (* $0 $0))"},            // the sign covers the whole product
      {"-x+1", "(+ (neg $0) 1)"},
      {"-x/2*3", "(neg (* (/ $0 2) 3))"},
      {"-+x", "(neg $0)"},
      {"+x", "$0"},
      {"x+(-2)", "(+ $0 -2)"},
      {"2*(-x)", "(* 2 (neg $0))"},
      {"(-x)", "(neg $0)"},
      {"x^(-2)", "(^ $0 -2)"},
      {"x^2.5", "(^ $0 2.5)"},
      {"x^(2.5e1)", "(^ $0 2.5e1)"},
      {"2^3^2", "(^ (^ 2 3) 2)"},             // powers associate to the left
      {"sin(x)^2", "(^ (sin:tkSin $0) 2)"},
      {"(x+1)^2", "(^ (+ $0 1) 2)"},
      {"x-1-2", "(- (- $0 1) 2)"},
      {"x/2*3", "(* (/ $0 2) 3)"},
      {"1+2*3-4/5", "(- (+ 1 (* 2 3)) (/ 4 5))"},
      {"((x))", "$0"},
      {"2*exp(x)", "(* 2 (exp:tkExp $0))"},
      {"h(x)", "(h:tkHeaviside $0)"},
      {"heaviside(-x)", "(heaviside:tkHeaviside (neg $0))"},
      {"sgn(x)+sign(x)", "(+ (sgn:tkSign $0) (sign:tkSign $0))"},
      {"sin (x)", "(sin:tkSin $0)"},             // a blank before the bracket is fine
      {"sin(-2)", "(sin:tkSin -2)"},
      {"ln(sh(x))", "(ln:tkLn (sh:tkSh $0))"},
      {"  x  ", "$0"},
      {"007", "007"},
  };
  for (const auto& c : Cases) EXPECT_EQ(ShapeOf(c.Term), c.Shape) << c.Term;
}

TEST_F(ParserTest, AllTwentyFunctionNames) {
  const struct {
    const char* Name;
    const char* Kind;
  } Cases[] = {
      {"cos", "tkCos"},       {"sin", "tkSin"},       {"tg", "tkTg"},         {"ctg", "tkCtg"},
      {"abs", "tkAbs"},       {"sgn", "tkSign"},      {"sign", "tkSign"},     {"sqrt", "tkSqrt"},
      {"ln", "tkLn"},         {"exp", "tkExp"},       {"arcsin", "tkArcsin"}, {"arccos", "tkArccos"},
      {"arctg", "tkArctg"},   {"arcctg", "tkArcctg"}, {"sh", "tkSh"},         {"ch", "tkCh"},
      {"th", "tkTh"},         {"cth", "tkCth"},       {"heaviside", "tkHeaviside"}, {"h", "tkHeaviside"},
  };
  for (const auto& c : Cases) {
    EXPECT_EQ(ShapeOf(std::string(c.Name) + "(x)"), std::string("(") + c.Name + ":" + c.Kind + " $0)");
    EXPECT_EQ(ShapeOf(c.Name), "no tree") << c.Name; // a function needs its bracket
  }
}

TEST_F(ParserTest, MalformedTermsFailWithOneMessageAndNoTree) {
  const char* Terms[] = {
      "+-x", "--x", "-", "+", "x+-2", "x*-2", "2*-x",          // signs out of place
      "x^-2", "x^y", "x^(1/2)", "x^((2))", "x^(2", "x^", "x^x", // exponents must be literals
      "sin x", "sin(x", "sin()", "sin", "sin(x))",             // function calls
      "x)", "(x", "(x))", ")", "(", "()", "x y", "2x", "2 3", "2(x)", "(x)(x)", "x(2)",
      "", "   ", "x+", "*x", "x**2", "x//2", "x^^2",
      "2exp(x)", "2.", "2.x", "2e", "2e+", ".5",               // malformed literals
      "y", "x+y", "sinx", "ln", "h", "sh",                     // names without a value
      "x!", "1,5", "x\t", "x;1", "\xe4", "x\xff",              // characters outside every class
  };
  for (const char* term : Terms) {
    EXPECT_EQ(ShapeOf(term), "no tree") << term;
    EXPECT_EQ(Dialogs.Shown, (std::vector<TRecordedDialog>{{TDialogKind::Message, ApplicationTitle, TermError}}))
        << term;
  }
}

TEST_F(ParserTest, SyntaxErrorFlagFollowsTheLastParse) {
  Engine.SetFormula("x+*");
  EXPECT_TRUE(Engine.Error());
  Engine.SetFormula("(x"); // an unclosed bracket shows only in the depth
  EXPECT_FALSE(Engine.Error());
  EXPECT_EQ(Engine.Tree(), nullptr);
  Engine.SetFormula("x");
  EXPECT_FALSE(Engine.Error());
  EXPECT_NE(Engine.Tree(), nullptr);
}

TEST_F(ParserTest, NestingUpToTheBoundParses) {
  const auto nested = [](const std::string& open, int levels) {
    std::string term;
    for (int i = 0; i < levels; ++i) term += open;
    term += "x";
    term += std::string(static_cast<std::size_t>(levels), ')');
    return term;
  };
  EXPECT_EQ(ShapeOf(nested("(", MaxNesting)), "$0");
  EXPECT_EQ(ShapeOf(nested("(", MaxNesting + 1)), "no tree");
  EXPECT_NE(ShapeOf(nested("abs(", MaxNesting)), "no tree");
  EXPECT_EQ(ShapeOf(nested("abs(", MaxNesting + 1)), "no tree");
  EXPECT_EQ(ShapeOf(nested("-(", MaxNesting + 1)), "no tree");
}

std::string Repeat(const std::string& piece, std::size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// Each ends in the message, without exhausting the stack.
TEST_F(ParserTest, HostileTermsEndInTheMessage) {
  const std::string failing[] = {
      Repeat("(", 100000),
      Repeat("-", 100000),
      Repeat("-", 100000) + "1",
      Repeat("x+", 200000),                        // ends with "+"
      Repeat("sin(", 100000) + "x" + Repeat(")", 100000),
      Repeat("(", 100000) + "x" + Repeat(")", 100000),
      Repeat("x^", 100000) + "2",
      std::string("1") + Repeat("0", 1 << 20) + "!",
      std::string("x\0", 2),                      // NUL, tab, newline, bytes from 128 up
      std::string("\0x", 2),
      "x\t+1",
      "x\n+1",
      "x+\x80",
      "\xc3\xa4+x",
  };
  for (const std::string& term : failing) EXPECT_EQ(ShapeOf(term), "no tree") << term.substr(0, 20);
}

// Left-deep trees of any length parse, evaluate and are freed without recursion.
TEST_F(ParserTest, LongChainsEvaluate) {
  const long double x = 0.5L;
  Engine.SetFormula(Repeat("x+", 200000) + "x");
  ASSERT_NE(Engine.Tree(), nullptr);
  EXPECT_EQ(Engine.Evaluate({&x, 1}), 100000.5L);
  Engine.SetFormula(Repeat("x*", 20000) + "1");
  ASSERT_NE(Engine.Tree(), nullptr);
  EXPECT_EQ(Engine.Evaluate({&x, 1}), 0.0L); // 0.5^20000 underflows quietly
  Engine.SetFormula(Repeat("-x", 20000));
  ASSERT_NE(Engine.Tree(), nullptr);
  EXPECT_EQ(Engine.Evaluate({&x, 1}), -10000.0L);
  EXPECT_TRUE(Dialogs.Shown.empty());
}

} // namespace

// The term help lists the table: each name parses as its row's function and carries a
// German meaning.
TEST(FunctionTable, NamesParseAndCarryAMeaning) {
  for (const TFunctionRow& row : FunctionTable) {
    EXPECT_FALSE(row.Meaning.empty()) << row.Name;
    for (std::string_view name : {row.Name, row.Alias}) {
      if (name.empty()) continue;
      TUnexpectedDialogs none;
      TExprEngine engine(none);
      engine.Variables() = {"x"};
      ASSERT_TRUE(engine.SetFormulaQuietly(std::string(name) + "(x)")) << name;
      EXPECT_EQ(engine.Tree()->Kind, row.Token) << name;
    }
  }
  EXPECT_EQ(FindFunctionName("tg")->Meaning, "Tangens (tan)");
}
