#include "sums/SqrtPreCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "expression/ExprEngine.h"
#include "platform/NumberText.h"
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

  bool Check(const char* term, double a, double b, std::int64_t n, const TPreCheckProgress& progress = {},
             std::int32_t threads = 0) {
    Task.Term = term;
    Task.IntervalA = a;
    Task.IntervalB = b;
    Task.PartCount = n;
    return SqrtPreCheck(Engine, Task, Dialogs, progress, threads);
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

// What a check of one root came to: its answer, its dialogs, the last point it evaluated and
// the error that ended it.
struct TOutcome {
  bool Passed = true;
  std::vector<TRecordedDialog> Shown;
  long double XValue = 0;
  std::optional<TFaultKind> Error;
  bool operator==(const TOutcome&) const = default;
};

// The check of sqrt(argument) written out point by point: every partition point in turn, each
// the previous one plus (b - a)/n in 80 bits rounded to a double, evaluated exactly.
TOutcome LiteralCheck(const std::string& argument, double a, double b, std::int64_t n) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  engine.Variables() = {"x"};
  engine.SetFormula(argument);
  TOutcome outcome;
  const long double width = (static_cast<long double>(b) - a) / static_cast<long double>(n);
  double point = a;
  try {
    for (std::int64_t k = 0; k <= n; ++k) {
      outcome.XValue = point;
      const long double value = engine.Evaluate(std::span<const long double>(&outcome.XValue, 1));
      if (value < -1e-8L) {
        outcome.Shown.push_back(Warning(FloatToStr(value)));
        break;
      }
      point = static_cast<double>(point + width);
    }
  } catch (const EEvalError& error) {
    outcome.Error = error.Kind;
  }
  return outcome;
}

// The points are tested a block at a time on several threads, yet the check meets the same
// first point as the literal loop: the same warning with the same value, or the same error.
TEST_F(SqrtPreCheckTest, FindsTheFirstPointOfTheLiteralLoopOnAnyNumberOfThreads) {
  const struct {
    const char* Argument;
    double A, B;
    std::int64_t N;
  } Cases[] = {
      {"1.5-x", 0, 2, 100000},               // negative from a point deep inside
      {"x-1", 2, -1, 77777},                 // a > b: the points walk downwards
      {"x*x-x+0.24", 0, 2, 1000003},         // the dip between 0.4 and 0.6
      {"sin(100*x)", 0, 2, 300000},          // no machine code: the checked block evaluation
      {"1/(1.5-x)", 0, 2, 131072},           // 1.5 is the partition point 98304: division by zero
      {"exp(1000*x)", 0, 2, 1000},           // beyond the double range but finite: no warning
      {"exp(12000*x)", 0, 2, 200000},        // beyond the 80-bit range: overflow
      {"ln(x-1)+5", 0, 2, 1000},             // invalid at the first point
      {"x*0-0.00000001", 0, 2, 5000},        // -1e-8 itself at every point: not below it
      {"x+0.00000001-1", 0, 2, 999999},      // within the tolerance up to 1 - 2e-8
      {"2-x", 0, 2, 600001},                 // clear everywhere, over rounds of growing size
  };
  for (const auto& c : Cases) {
    const TOutcome expected = LiteralCheck(c.Argument, c.A, c.B, c.N);
    for (std::int32_t threads : {1, 2, 3}) {
      Dialogs.Clear();
      const std::string term = std::string("sqrt(") + c.Argument + ")";
      TOutcome actual;
      try {
        actual.Passed = Check(term.c_str(), c.A, c.B, c.N, {}, threads);
      } catch (const EEvalError& error) {
        actual.Error = error.Kind;
      }
      actual.Shown = Dialogs.Shown;
      actual.XValue = Task.XValue;
      EXPECT_EQ(actual, expected) << c.Argument << " on " << threads << " threads: "
                                  << (actual.Shown.empty() ? "no warning" : actual.Shown[0].Text) << " at "
                                  << static_cast<double>(actual.XValue) << ", not "
                                  << (expected.Shown.empty() ? "no warning" : expected.Shown[0].Text) << " at "
                                  << static_cast<double>(expected.XValue);
    }
  }
}

TEST_F(SqrtPreCheckTest, ReportsProgressOfTheScanAndCancelsThroughIt) {
  const std::int64_t n = 2000000;
  std::vector<std::int64_t> reports;
  auto record = [&](std::int64_t done, std::int64_t total) {
    EXPECT_EQ(total, n + 1);
    reports.push_back(done);
    return true;
  };
  EXPECT_TRUE(Check("sqrt(x)", 0, 2, n, record, 2));
  ASSERT_GE(reports.size(), 2u);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_EQ(reports.back(), n + 1);

  // A cancel ends the check like "Abbrechen": false, no dialog, the later roots untested.
  reports.clear();
  EXPECT_FALSE(Check("sqrt(x)+sqrt(x-5)", 0, 2, n, [&](std::int64_t done, std::int64_t) {
    reports.push_back(done);
    return false;
  }));
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_TRUE(Dialogs.Shown.empty());
  EXPECT_EQ(Engine.Formula(), "x");
}

} // namespace
