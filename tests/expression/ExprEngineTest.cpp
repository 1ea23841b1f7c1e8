#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeShape.h"
#include "expression/ExprEngine.h"
#include "support/FakeDialogs.h"

namespace {

constexpr const char* TermError = "Fehler im Funktionsterm.";

long double EvaluateAt(const TExprEngine& engine, long double x) { return engine.Evaluate({&x, 1}); }

TEST(ExprEngine, NewComponentHoldsZero) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  EXPECT_EQ(engine.Formula(), "0");
  EXPECT_EQ(TreeShape(engine.Tree()), "0");
  EXPECT_EQ(engine.Tree()->Kind, tkNumber);
  EXPECT_TRUE(engine.Variables().empty());
  EXPECT_FALSE(engine.Error());
  EXPECT_EQ(engine.Evaluate({}), 0.0L);
  EXPECT_TRUE(dialogs.Shown.empty());
}

TEST(ExprEngine, NamesNeedAnEntryInVariables) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  engine.SetFormula("x"); // a new component knows no names yet
  EXPECT_EQ(engine.Tree(), nullptr);
  EXPECT_EQ(dialogs.Texts(TDialogKind::Message), std::vector<std::string>{TermError});

  dialogs.Clear();
  engine.Variables().push_back("x"); // filling the list directly does not parse again
  EXPECT_EQ(engine.Tree(), nullptr);
  engine.SetFormula("x");
  ASSERT_NE(engine.Tree(), nullptr);
  EXPECT_EQ(TreeShape(engine.Tree()), "$0");
  EXPECT_TRUE(dialogs.Shown.empty());
}

TEST(ExprEngine, FormulaReadsBackLowerCased) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  engine.Variables() = {"x"};
  engine.SetFormula("SIN(X)");
  EXPECT_EQ(engine.Formula(), "sin(x)");
  EXPECT_EQ(TreeShape(engine.Tree()), "(sin:tkSin $0)");
  engine.SetFormula("4-X^2+ÄÖ"); // only A to Z change; the UTF-8 bytes of Ä and Ö stay
  EXPECT_EQ(engine.Formula(), "4-x^2+ÄÖ");
  EXPECT_EQ(engine.Tree(), nullptr);
  engine.SetFormula("   ");
  EXPECT_EQ(engine.Formula(), "   ");
  EXPECT_EQ(engine.Tree(), nullptr);
  EXPECT_EQ(dialogs.Texts(TDialogKind::Message), (std::vector<std::string>{TermError, TermError}));
}

TEST(ExprEngine, EveryFailingSetShowsTheMessageAgain) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  engine.Variables() = {"x"};
  engine.SetFormula("x+");
  engine.SetFormula("x+");
  EXPECT_EQ(dialogs.Shown, (std::vector<TRecordedDialog>{{TDialogKind::Message, ApplicationTitle, TermError},
                                                         {TDialogKind::Message, ApplicationTitle, TermError}}));
  EXPECT_TRUE(engine.Error());
  engine.SetFormula("x+1");
  EXPECT_FALSE(engine.Error());
  EXPECT_EQ(EvaluateAt(engine, 2), 3.0L);
  EXPECT_EQ(dialogs.Shown.size(), 2u);
}

TEST(ExprEngine, SetFormulaQuietlyShowsNothing) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  engine.Variables() = {"x"};
  EXPECT_FALSE(engine.SetFormulaQuietly("x+"));
  EXPECT_EQ(engine.Tree(), nullptr);
  EXPECT_EQ(engine.Formula(), "x+");
  EXPECT_TRUE(engine.SetFormulaQuietly("2*X"));
  EXPECT_EQ(EvaluateAt(engine, 4), 8.0L);
  EXPECT_TRUE(dialogs.Shown.empty());
}

TEST(ExprEngine, SetVariablesRenumbersAndParsesAgain) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  std::vector<std::string> names{"x"};
  engine.SetVariables(names);
  engine.SetFormula("x-t");
  EXPECT_EQ(engine.Tree(), nullptr); // t has no entry

  names = {"t", "x"};
  engine.SetVariables(names);
  ASSERT_NE(engine.Tree(), nullptr);
  EXPECT_EQ(TreeShape(engine.Tree()), "(- $1 $0)");
  const long double values[] = {1, 10};
  EXPECT_EQ(engine.Evaluate(values), 9.0L);
  EXPECT_EQ(names, (std::vector<std::string>{"t", "x"})); // the caller keeps its list

  engine.SetVariables({"x"}); // t is gone: the term fails again, with the message
  EXPECT_EQ(engine.Tree(), nullptr);
  EXPECT_EQ(engine.Formula(), "x-t");
  EXPECT_EQ(dialogs.Texts(TDialogKind::Message), (std::vector<std::string>{TermError, TermError}));
}

TEST(ExprEngine, EvaluateWithoutATermFails) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  engine.Variables() = {"x"};
  engine.SetFormula("sin(");
  const long double x = 1;
  try {
    engine.Evaluate({&x, 1});
    FAIL() << "no error";
  } catch (const EEvalError& error) {
    EXPECT_EQ(error.Kind, TFaultKind::NoTerm);
    EXPECT_STREQ(error.what(), "Kein gültiger Funktionsterm vorhanden");
  }
  long double result = 42;
  TFaultKind kind = TFaultKind::Overflow;
  EXPECT_FALSE(engine.TryEvaluate({&x, 1}, result, kind));
  EXPECT_EQ(kind, TFaultKind::NoTerm);
  EXPECT_EQ(result, 42.0L);
}

// The message box runs a nested event loop in which a repaint sets the term again.
TEST(ExprEngine, SetFormulaNestedInItsMessageBox) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  engine.Variables() = {"x"};

  // A good term set while the box is open is released when the box closes.
  dialogs.WhileOpen = [&] {
    dialogs.WhileOpen = nullptr;
    EXPECT_THROW(EvaluateAt(engine, 1), EEvalError); // the failed term left no tree
    engine.SetFormula("x^2");
    EXPECT_EQ(EvaluateAt(engine, 3), 9.0L);
  };
  engine.SetFormula("x^");
  EXPECT_EQ(engine.Tree(), nullptr);
  EXPECT_EQ(engine.Formula(), "x^2");
  EXPECT_EQ(dialogs.Texts(TDialogKind::Message), std::vector<std::string>{TermError});

  // A failing term set while the box is open shows its own message.
  dialogs.Clear();
  dialogs.WhileOpen = [&] {
    dialogs.WhileOpen = nullptr;
    engine.SetFormula("(x");
  };
  engine.SetFormula("x)");
  EXPECT_EQ(engine.Tree(), nullptr);
  EXPECT_EQ(engine.Formula(), "(x");
  EXPECT_EQ(dialogs.Texts(TDialogKind::Message), (std::vector<std::string>{TermError, TermError}));

  engine.SetFormula("x+1"); // and the component works on afterwards
  EXPECT_EQ(EvaluateAt(engine, 1), 2.0L);
}

} // namespace
