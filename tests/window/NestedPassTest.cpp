// Repaints and resizes that arrive while a pass waits in a dialog: the waiting pass keeps
// its own values, and one redraw follows once it has finished.

#include "FormFixture.h"
#include "approximation/DecimalComma.h"

namespace {

using NestedPassTest = FormTest;

TEST_F(NestedPassTest, RepaintDuringTheWarningKeepsTheWaitingPassValue) {
  Enter(Form->Edit1, "sqrt(x*x-x+0,24)");
  Fake.WarningAnswers = {true};
  Click(Form->BitBtn11);
  const std::string undisturbed = Caption(Form->Label11);
  ASSERT_FALSE(undisturbed.empty());

  Fake.Clear();
  Fake.WarningAnswers = {true};
  Fake.WhileOpen = [this] { Uncover(); };
  Click(Form->BitBtn11);
  EXPECT_EQ(Fake.Shown.size(), 1u);
  EXPECT_EQ(Caption(Form->Label11), undisturbed);
}

TEST_F(NestedPassTest, RepaintDuringLargeCountWarningKeepsTheSum) {
  Enter(Form->Edit4, "1000001");
  Fake.WarningAnswers = {true};
  Fake.WhileOpen = [this] {
    Uncover();
    Form->resize(900, 665);
  };
  Click(Form->BitBtn12);
  ASSERT_EQ(Fake.Shown.size(), 1u);
  EXPECT_EQ(Fake.Shown[0].Kind, TDialogKind::Warning);
  // The midpoint sum of 4 - x^2 over [0; 2] comes close to 16/3.
  EXPECT_EQ(Caption(Form->Label12), "= 5,3333333333");
  // The redraw that was asked for ran afterwards, at the new size.
  EXPECT_EQ(Form->Shape1->width(), 731);
  EXPECT_EQ(Form->SurfaceImage().width(), 900);
}

TEST_F(NestedPassTest, TakeOverMessageCannotStartTheTakeOverAgain) {
  Type(Form->Edit2, "1.5");
  Type(Form->Edit3, "3");
  Fake.WhileOpen = [this] { Uncover(); };
  Click(Form->BitBtn10);
  EXPECT_EQ(Fake.Shown, (std::vector<TRecordedDialog>{{TDialogKind::Error, "Fehler", PointAsCommaText}}));
  EXPECT_EQ(Form->Task.IntervalA, 0.0);
  EXPECT_EQ(Form->Task.IntervalB, 3.0);
  EXPECT_FALSE(Form->Task.InputsChanged);
  EXPECT_TRUE(Form->Task.RedrawOnEnter);
  EXPECT_FALSE(Caption(Form->Label10).empty());
}

TEST_F(NestedPassTest, RepaintDuringAnEnterMessageRunsAfterIt) {
  Type(Form->Edit3, "5");
  Fake.WhileOpen = [this] { Uncover(); };
  Enter(Form->Edit2, "x");
  // The deferred repaint took the pending fields over once, after the message was closed.
  EXPECT_EQ(Fake.Shown, (std::vector<TRecordedDialog>{
                            {TDialogKind::Error, "Fehler", "Fehler bei der Eingabe der linken Intervallgrenze a."},
                            {TDialogKind::Error, "Fehler", "Fehler bei der Eingabe der linken Intervallgrenze a."}}));
  EXPECT_EQ(Form->Task.IntervalB, 5.0);
  EXPECT_FALSE(Form->Task.InputsChanged);
}

} // namespace
