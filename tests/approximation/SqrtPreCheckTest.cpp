#include "approximation/SqrtPreCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expression/ExprEngine.h"
#include "support/FakeDialogs.h"

namespace {

const std::string NegativeWarning =
    "Unlogische Wahl der Intervallgrenzen:\n\rWurzel wird aus einer negativen Zahl gezogen!\n\r";
const std::string NoBracketError =
    "Fehler bei der Eingabe des Funktionstermes:\n\rNach \"sqrt\" folgt nicht direkt das Zeichen \"(\"!";
const std::string NoClosingBracketError =
    "Fehler bei der Eingabe des Funktionstermes:\n\rNach \"sqrt(\" fehlt das Zeichen \")\"!";

TRecordedDialog Warning(const std::string& value) {
  return {TDialogKind::Warning, "Warnung", NegativeWarning + value};
}
TRecordedDialog Error(const std::string& text) { return {TDialogKind::Error, "Fehler", text}; }

class SqrtPreCheckTest : public ::testing::Test {
protected:
  void SetUp() override {
    Engine.Variables() = {"x"};
    Engine.SetFormula("x");
  }

  bool Check(const char* term, double a, double b, std::int64_t n) {
    Task.Term = term;
    Task.IntervalA = a;
    Task.IntervalB = b;
    Task.PartCount = n;
    return SqrtPreCheck(Engine, Task, Dialogs);
  }

  TFakeDialogs Dialogs;
  TExprEngine Engine{Dialogs};
  TTaskState Task;
};

TEST_F(SqrtPreCheckTest, WarnsOncePerRootWhoseArgumentIsNegativeAtAPartitionPoint) {
  const struct {
    const char* Term;
    double A, B;
    std::int64_t N;
    std::vector<TRecordedDialog> Expected;
  } Cases[] = {
      {"4-x^2", 0, 2, 4, {}},                                      // no square root
      {"sqrt(x)", 0, 2, 4, {}},
      {"sqrt(x)", -1, 1, 4, {Warning("-1")}},                      // the first point; "OK" skips -0.5
      {"sqrt(x*x-x+0.24)", 0, 2, 2, {}},                           // 0, 1 and 2 miss the dip
      {"sqrt(x*x-x+0.24)", 0, 2, 4, {Warning("-0.01")}},           // 0.5 hits it
      {"sqrt(x-0.000000001)", 0, 1, 1, {}},                        // within the tolerance
      {"sqrt(x-0.00000001)", 0, 1, 1, {}},                         // exactly -1e-8 is not below it
      {"sqrt(x-0.00000002)", 0, 1, 1, {Warning("-2E-8")}},
      {"sqrt(x-0.000000025)", 0, 1, 1, {Warning("-2.5E-8")}},
      {"sqrt(1-x)", 0, 1.5, 3, {Warning("-0.5")}},                 // b itself is tested too
      {"sqrt(x)+sqrt(1-x)", 0, 2, 4, {Warning("-0.5")}},           // the second root, at 1.5
      {"sqrt(x)+sqrt(x-5)", -1, 1, 2, {Warning("-1"), Warning("-6")}},
      {"SQRT(x)", -1, 1, 4, {Warning("-1")}},
      {"SqRt(x)", -1, 1, 4, {Warning("-1")}},
      {"2*sqrt(3-x)", 0, 8, 2, {Warning("-1")}},                   // points 0, 4, 8
      {"sqrt(x)", 2, -2, 4, {Warning("-1")}},                      // a > b walks downwards
  };
  for (const auto& c : Cases) {
    Dialogs.Clear();
    EXPECT_TRUE(Check(c.Term, c.A, c.B, c.N)) << c.Term;
    EXPECT_EQ(Dialogs.Shown, c.Expected) << c.Term << " on [" << c.A << "; " << c.B << "], n = " << c.N;
  }
}

TEST_F(SqrtPreCheckTest, AbbrechenEndsTheCheckAtOnce) {
  Dialogs.WarningAnswers = {false};
  EXPECT_FALSE(Check("sqrt(x)+sqrt(x-5)", -1, 1, 2));
  EXPECT_EQ(Dialogs.Shown, std::vector<TRecordedDialog>{Warning("-1")});
}

TEST_F(SqrtPreCheckTest, MalformedRootsAreReportedAndEndThePass) {
  const struct {
    const char* Term;
    std::string Message;
  } Cases[] = {
      {"sqrt x", NoBracketError},
      {"sqrt (x)", NoBracketError},   // the component would accept it; the check does not
      {"sqrtx", NoBracketError},
      {"x+sqrt", NoBracketError},     // nothing after "sqrt"
      {"sqrt(x", NoClosingBracketError},
      {"sqrt(x)+sqrt x", NoBracketError},
      {"sqrt(", NoClosingBracketError},
      // Only the inner brackets are closed; these were cut at their first ")" before.
      {"sqrt((x)", NoClosingBracketError},
      {"sqrt(abs(x)", NoClosingBracketError},
      {"sqrt(x*(x+1)", NoClosingBracketError},
  };
  for (const auto& c : Cases) {
    Dialogs.Clear();
    EXPECT_FALSE(Check(c.Term, 0, 2, 4)) << c.Term;
    EXPECT_EQ(Dialogs.Shown, std::vector<TRecordedDialog>{Error(c.Message)}) << c.Term;
  }
}

// The argument ends at the ")" that closes "sqrt(". These terms were cut at their first ")"
// into arguments the component refused ("abs(x", "(x-1"), so no sum of them could be computed.
TEST_F(SqrtPreCheckTest, AnArgumentWithBracketsOfItsOwnEndsAtTheBracketThatClosesTheRoot) {
  const struct {
    const char* Term;
    std::vector<TRecordedDialog> Expected;
    const char* LastArgument;
  } Cases[] = {
      {"sqrt(abs(x))", {}, "abs(x)"},
      {"sqrt(sin(x))", {}, "sin(x)"},
      {"sqrt(exp(x))", {}, "exp(x)"},
      {"sqrt(sqrt(x))", {}, "x"},                          // the inner root, tested at its own place
      {"sqrt((x-1)*(x+1))", {Warning("-1")}, "(x-1)*(x+1)"},  // negative first at x = 0
      {"sqrt(sqrt(x)-1)+sqrt(x)", {Warning("-1")}, "x"},  // the outer argument warns, the roots inside do not
      {"2*SQRT((x+1)/(x+2))", {}, "(x+1)/(x+2)"},
  };
  for (const auto& c : Cases) {
    Dialogs.Clear();
    EXPECT_TRUE(Check(c.Term, 0, 2, 4)) << c.Term;
    EXPECT_EQ(Dialogs.Shown, c.Expected) << c.Term;
    EXPECT_EQ(Engine.Formula(), c.LastArgument) << c.Term;
  }
}

// An argument that holds a root of a negative number is evaluated as it stands: its error ends
// the pass, before the inner root is tested.
TEST_F(SqrtPreCheckTest, AnInnerRootOfANegativeNumberIsAnErrorOfTheOuterArgument) {
  try {
    Check("sqrt(1+sqrt(x-1))", 0, 2, 4);
    ADD_FAILURE() << "no evaluation error";
  } catch (const EEvalError& error) {
    EXPECT_EQ(error.Kind, TFaultKind::InvalidOp);
  }
  EXPECT_EQ(Task.XValue, 0);
  EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(SqrtPreCheckTest, ARefusedArgumentEndsThePassWithTheNoTermError) {
  try {
    Check("sqrt(x+)", 0, 2, 4);
    ADD_FAILURE() << "no evaluation error";
  } catch (const EEvalError& error) {
    EXPECT_EQ(error.Kind, TFaultKind::NoTerm);
  }
  const std::vector<TRecordedDialog> expected = {{TDialogKind::Message, "Streifenflaeche", "Fehler im Funktionsterm."}};
  EXPECT_EQ(Dialogs.Shown, expected);
}

TEST_F(SqrtPreCheckTest, AnArithmeticFaultOfAnArgumentEscapesWithItsMessage) {
  try {
    Check("sqrt(1/x)", 0, 1, 2);
    ADD_FAILURE() << "no evaluation error";
  } catch (const EEvalError& error) {
    EXPECT_EQ(error.Kind, TFaultKind::ZeroDivide);
    EXPECT_STREQ(error.what(), "Gleitkommadivision durch Null");
  }
  EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(SqrtPreCheckTest, LeavesTheLastArgumentInTheComponent) {
  EXPECT_TRUE(Check("sqrt(x)+SQRT(X+1)", 0, 1, 2));
  EXPECT_EQ(Engine.Formula(), "x+1");
  EXPECT_EQ(Task.XValue, 1);  // the last point tested is b
}

} // namespace
