// Taking the four typed texts over into the task, as the window's fields and the command line
// both do: the value stored, the message shown, and what a refused text leaves behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expression/ExprEngine.h"
#include "sums/SumsTexts.h"
#include "sums/TaskTakeOver.h"
#include "support/FakeDialogs.h"

namespace {

// The task as the window starts it: the start texts taken over, no dialog recorded.
struct TStartedTask {
  TStartedTask() {
    Engine.Variables() = {"x"};
    TakeOverTaskTexts(StartTaskTexts, Task, Engine, Dialogs);
    Dialogs.Clear();
  }

  TFakeDialogs Dialogs;
  TExprEngine Engine{Dialogs};
  TTaskState Task;
};

class TaskTakeOverTest : public ::testing::Test, protected TStartedTask {};

TEST_F(TaskTakeOverTest, TheStartTextsGiveTheStartTask) {
  EXPECT_EQ(Task.Term, "4-x^2");
  EXPECT_EQ(Task.IntervalA, 0);
  EXPECT_EQ(Task.IntervalB, 2);
  EXPECT_EQ(Task.PartCount, 4);
  EXPECT_EQ(Engine.Formula(), "4-x^2");
}

TEST_F(TaskTakeOverTest, EachTextIsTakenRefusedOrSkippedWithItsMessage) {
  const struct {
    TTaskField Field;
    const char* Text;
    TTakeOver Outcome;
    const char* Message;  // nullptr: none
    std::string Term;
    double A, B;
    std::int64_t N;
  } Cases[] = {
      {TTaskField::Term, "0,5*x", TTakeOver::Taken, nullptr, "0.5*x", 0, 2, 4},
      {TTaskField::Term, "4-x^2", TTakeOver::Skipped, nullptr, "4-x^2", 0, 2, 4},
      // A point becomes the term "0", which is taken over after the message.
      {TTaskField::Term, "1.5*x", TTakeOver::Taken, PointAsCommaText, "0", 0, 2, 4},
      {TTaskField::Term, "", TTakeOver::Skipped, nullptr, "4-x^2", 0, 2, 4},
      {TTaskField::IntervalA, "-1,25", TTakeOver::Taken, nullptr, "4-x^2", -1.25, 2, 4},
      {TTaskField::IntervalA, "2,5,1", TTakeOver::Refused, BadLeftBoundText, "4-x^2", 0, 2, 4},
      {TTaskField::IntervalB, "zwei", TTakeOver::Refused, BadRightBoundText, "4-x^2", 0, 2, 4},
      {TTaskField::IntervalB, "1e3", TTakeOver::Taken, nullptr, "4-x^2", 0, 1000, 4},
      {TTaskField::PartCount, "2147483647", TTakeOver::Taken, nullptr, "4-x^2", 0, 2, 2147483647},
      {TTaskField::PartCount, "2147483648", TTakeOver::Refused, BadPartCountText, "4-x^2", 0, 2, 4},
      {TTaskField::PartCount, "2,5", TTakeOver::Refused, BadPartCountText, "4-x^2", 0, 2, 4},
      {TTaskField::PartCount, "1", TTakeOver::Refused, IllogicalPartCountText, "4-x^2", 0, 2, 4},
      {TTaskField::PartCount, "", TTakeOver::Skipped, nullptr, "4-x^2", 0, 2, 4},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Text);
    TStartedTask fresh;
    EXPECT_EQ(TakeOverTaskText(c.Field, c.Text, fresh.Task, fresh.Engine, fresh.Dialogs), c.Outcome);
    const std::vector<std::string> expected = c.Message ? std::vector<std::string>{c.Message} : std::vector<std::string>{};
    EXPECT_EQ(fresh.Dialogs.Texts(TDialogKind::Error), expected);
    EXPECT_EQ(fresh.Task.Term, c.Term);
    EXPECT_EQ(fresh.Task.IntervalA, c.A);
    EXPECT_EQ(fresh.Task.IntervalB, c.B);
    EXPECT_EQ(fresh.Task.PartCount, c.N);
  }
}

// A malformed term is reported by the component and kept, so the next pass reports it too.
TEST_F(TaskTakeOverTest, AMalformedTermIsReportedAndKept) {
  EXPECT_EQ(TakeOverTaskText(TTaskField::Term, "4-x^", Task, Engine, Dialogs), TTakeOver::Taken);
  EXPECT_EQ(Task.Term, "4-x^");
  EXPECT_EQ(Dialogs.Shown.size(), 1u);
}

// All four in the order of the fields: each refused one with its message, the rest taken.
TEST_F(TaskTakeOverTest, AllFourInTheOrderOfTheFields) {
  TakeOverTaskTexts({"x", "a", "3", "0"}, Task, Engine, Dialogs);
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Error), (std::vector<std::string>{BadLeftBoundText, IllogicalPartCountText}));
  EXPECT_EQ(Task.Term, "x");
  EXPECT_EQ(Task.IntervalA, 0);
  EXPECT_EQ(Task.IntervalB, 3);
  EXPECT_EQ(Task.PartCount, 4);
}

// No limit on a text's length: a term longer than a field holds (32,767 characters) is taken whole.
TEST_F(TaskTakeOverTest, ATermOfFortyThousandCharactersIsTakenWhole) {
  const std::string term = "x+" + std::string(39997, '0') + "1";
  ASSERT_EQ(term.size(), 40000u);
  EXPECT_EQ(TakeOverTaskText(TTaskField::Term, term, Task, Engine, Dialogs), TTakeOver::Taken);
  EXPECT_EQ(Task.Term, term);
  EXPECT_TRUE(Dialogs.Shown.empty());
  const long double x[] = {0.5L};
  EXPECT_EQ(Engine.Evaluate(x), 1.5L);
}

} // namespace
