// Evaluation runs millions of times per sum and must not touch the heap. This executable
// links the counting global operator new, so it stands apart from the others.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "expression/ExprEngine.h"
#include "support/CountingNew.h"
#include "support/FakeDialogs.h"

namespace {

TEST(EvaluationAllocations, NoneOnAnyPath) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  engine.Variables() = {"x"};
  // Values, faults on the fast path's refusal, deep stacks, big powers, bad literals.
  const char* Terms[] = {
      "4-x^2", "x^5-3*x^3+x", "sin(x)*exp(-x/3)+sqrt(abs(x))", "1/(1+x^2)", "ln(x)", "1/x",
      "sgn(1/x)", "x^2000", "x^0.5", "th(x*10000)", "((x+1)*((x+2)*((x+3)*(x+4))))/(x-(x-(x-(x-1))))",
      "arcsin(x)+arccos(x)+arcctg(x)+ctg(x)+cth(x)", "1e5000+x", "x^1e19",
  };
  const long double Points[] = {-2, -1, -0.5L, 0, 0.5L, 1, 2, 1e19L, 20000};
  for (const char* term : Terms) {
    const std::size_t beforeParse = HeapAllocations();
    engine.SetFormula(term);
    ASSERT_NE(engine.Tree(), nullptr) << term;
    ASSERT_GT(HeapAllocations(), beforeParse); // the count is live: parsing allocates
    const std::size_t before = HeapAllocations();
    int defined = 0;
    for (const long double& x : Points) {
      long double value = 0;
      TFaultKind kind{};
      if (engine.TryEvaluate({&x, 1}, value, kind)) {
        ++defined;
        EXPECT_EQ(engine.Evaluate({&x, 1}), value);
      }
    }
    EXPECT_EQ(HeapAllocations() - before, 0u) << term << " (" << defined << " points defined)";
  }
}

} // namespace
