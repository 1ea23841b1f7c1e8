// The square-root check before a sum, as the user meets it in the window.

#include "FormFixture.h"
#include "sums/SqrtPreCheck.h"

namespace {

using SqrtCheckTest = FormTest;

TRecordedDialog Warning(const std::string& value) {
  return {TDialogKind::Warning, "Warnung", std::string(SqrtNegativeText) + value};
}

TEST_F(SqrtCheckTest, RootWithANonNegativeArgumentIsSilent) {
  Enter(Form->Edit1, "sqrt(x)");
  Click(Form->BitBtn10);
  EXPECT_TRUE(Fake.Shown.empty());
  EXPECT_FALSE(Caption(Form->Label10).empty());
}

TEST_F(SqrtCheckTest, NegativeArgumentWarnsWithItsValueAndOkComputes) {
  Enter(Form->Edit1, "sqrt(x*x-x+0,24)");
  Fake.WarningAnswers = {true};
  Click(Form->BitBtn12);
  EXPECT_EQ(Fake.Shown, std::vector<TRecordedDialog>{Warning("-0.01")});
  EXPECT_EQ(Form->ExprEngine1.Formula(), "sqrt(x*x-x+0.24)");
  EXPECT_FALSE(Caption(Form->Label12).empty());
}

TEST_F(SqrtCheckTest, CancelLeavesPictureSumAndLinesAsTheyWere) {
  Click(Form->BitBtn10);
  Type(Form->Edit1, "sqrt(x*x-x+0,24)");
  Click(Form->BitBtn11);  // takes the term over and computes the lower sum
  ASSERT_EQ(Fake.Shown.size(), 1u);
  const std::vector<std::string> lines = Captions();
  const double total = Form->Task.SumTotal;
  const QImage picture = Form->SurfaceImage().copy();
  Fake.WarningAnswers = {false};
  Click(Form->BitBtn10);
  EXPECT_EQ(Fake.Shown.size(), 2u);
  EXPECT_EQ(Fake.Shown.back(), Warning("-0.01"));
  EXPECT_EQ(Captions(), lines);
  EXPECT_EQ(Form->Task.SumTotal, total);
  EXPECT_EQ(Form->SurfaceImage(), picture);
  // The kind stays: the next repaint draws upper-sum bars without asking.
  EXPECT_EQ(Form->Task.SumKind, skUpper);
  Uncover();
  EXPECT_EQ(Fake.Shown.size(), 2u);
  EXPECT_EQ(Captions(), lines);
}

TEST_F(SqrtCheckTest, MalformedRootsEndThePassWithTheirMessage) {
  const struct {
    const char* Term;
    const char* Message;
  } Cases[] = {
      {"sqrt x", SqrtNoBracketText},
      {"sqrt(x", SqrtNoClosingBracketText},
      {"sqrt((x)", SqrtNoClosingBracketText},  // the only ")" closes the inner bracket
  };
  for (const auto& row : Cases) {
    SCOPED_TRACE(row.Term);
    Start();
    Type(Form->Edit1, row.Term);
    Click(Form->BitBtn10);
    ASSERT_FALSE(Fake.Shown.empty());
    EXPECT_EQ(Fake.Shown.back(), (TRecordedDialog{TDialogKind::Error, "Fehler", row.Message}));
    EXPECT_EQ(Caption(Form->Label10), "");
    EXPECT_EQ(Pixel(345, 300), clWhite);
  }
}

// A root whose argument holds brackets: the argument runs to the ")" that closes "sqrt(". Cut
// at the first ")", these brought "Fehler im Funktionsterm." and no sum could be computed.
TEST_F(SqrtCheckTest, ArgumentsWithBracketsOfTheirOwnAreTestedWhole) {
  const struct {
    const char* Term;
    std::vector<TRecordedDialog> Dialogs;
    const char* Line;
  } Cases[] = {
      {"sqrt(abs(x))", {}, "= 2,1730326075"},
      {"sqrt(sin(x))", {}, "= 1,8038675007"},
      {"sqrt(exp(x))", {}, "= 3,8840142662"},
      {"sqrt(sqrt(x))", {}, "= 2,068392725"},
      {"sqrt((x-1)*(x+1))", {Warning("-1")}, "= 1,4250423982"},  // negative at 0, "OK": the sum
      {"sqrt(x)+sqrt(1-x)", {Warning("-0.5")}, "= 1,9142135624"},  // the second root, at 1.5
  };
  for (const auto& row : Cases) {
    SCOPED_TRACE(row.Term);
    Start();
    Enter(Form->Edit1, row.Term);
    Click(Form->BitBtn10);
    EXPECT_EQ(Fake.Shown, row.Dialogs);
    EXPECT_EQ(Caption(Form->Label10), row.Line);
    EXPECT_EQ(Form->ExprEngine1.Formula(), row.Term);
  }
}

TEST_F(SqrtCheckTest, EvaluationErrorIsTheGeneralReportAndTheProgramGoesOn) {
  Enter(Form->Edit1, "sqrt(1/x)");
  Click(Form->BitBtn10);
  EXPECT_EQ(Fake.Shown, (std::vector<TRecordedDialog>{
                            {TDialogKind::GeneralError, "Streifenflaeche", "Gleitkommadivision durch Null."}}));
  EXPECT_EQ(Caption(Form->Label10), "");
  Enter(Form->Edit2, "1");
  Click(Form->BitBtn10);
  EXPECT_EQ(Fake.Shown.size(), 1u);
  EXPECT_FALSE(Caption(Form->Label10).empty());
}

} // namespace
