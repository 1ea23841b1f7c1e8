// The four sum buttons: each computes its sum, draws its bars and fills only its own line.

#include "FormFixture.h"

namespace {

using SumButtonTest = FormTest;

// The random-points sums over the start task from a freshly started generator, first and
// second press.
const char* const FirstRandomLine = "= 5,5617665313";
const char* const SecondRandomLine = "= 5,719725714";

TEST_F(SumButtonTest, EachButtonFillsOnlyItsOwnLine) {
  const struct {
    TBitBtn* Button;
    std::vector<std::string> Lines;
  } Steps[] = {
      {Form->BitBtn10, {"= 6,25", "", "", ""}},
      {Form->BitBtn11, {"= 6,25", "= 4,25", "", ""}},
      {Form->BitBtn12, {"= 6,25", "= 4,25", "= 5,375", ""}},
      {Form->BitBtn13, {"= 6,25", "= 4,25", "= 5,375", FirstRandomLine}},
  };
  for (const auto& step : Steps) {
    Click(step.Button);
    EXPECT_EQ(Captions(), step.Lines) << step.Button->text().toStdString();
    EXPECT_EQ(Form->Task.SumKind, step.Button->Tag);
  }
  EXPECT_TRUE(Fake.Shown.empty());
  // The bars are those of the button pressed last.
  EXPECT_EQ(Pixel(345, 300), clPurple);
}

TEST_F(SumButtonTest, UpperSumBarsStandBetweenAxisAndTheirTops) {
  Click(Form->BitBtn10);
  // Bars from column 330 to 453, tops at rows 82, 98, 144, 222, down to row 329.
  const struct {
    int Left, Right, Top;
  } Bars[] = {{330, 361, 82}, {361, 392, 98}, {392, 423, 144}, {423, 454, 222}};
  for (const auto& bar : Bars) {
    const int middle = (bar.Left + bar.Right) / 2;
    EXPECT_EQ(Pixel(middle, bar.Top), clMaroon) << bar.Left;
    EXPECT_EQ(Pixel(middle, 329), clMaroon) << bar.Left;
    EXPECT_EQ(Pixel(middle, bar.Top - 1), clWhite) << bar.Left;
    EXPECT_EQ(Pixel(bar.Right, 310), clGray) << bar.Left;  // separator at the right edge
  }
  EXPECT_EQ(Pixel(455, 300), clWhite);
  EXPECT_EQ(Form->grab().toImage().pixel(345, 300) & 0xFFFFFFu, clMaroon);
}

TEST_F(SumButtonTest, RandomPointsAreNewOnEveryPress) {
  Click(Form->BitBtn13);
  EXPECT_EQ(Caption(Form->Label13), FirstRandomLine);
  Click(Form->BitBtn13);
  EXPECT_EQ(Caption(Form->Label13), SecondRandomLine);
}

TEST_F(SumButtonTest, PressingTheSameButtonAgainComputesAgain) {
  Click(Form->BitBtn10);
  Type(Form->Edit3, "1");  // pending, not taken over until the next pass
  Click(Form->BitBtn10);
  // The take-over emptied the lines, then the pass filled its own again with b = 1.
  EXPECT_EQ(Form->Task.IntervalB, 1.0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"= 3,78125", "", "", ""}));
}

TEST_F(SumButtonTest, RepaintKeepsTaskViewAndLines) {
  Click(Form->BitBtn11);
  const QImage before = Form->SurfaceImage().copy();
  Uncover();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "= 4,25", "", ""}));
  EXPECT_EQ(Form->Task.SumKind, skLower);
  EXPECT_EQ(Form->View.XLeft, -5);
  EXPECT_EQ(Form->SurfaceImage(), before);
}

// A running total beyond the double range is a floating-point overflow: the general error
// report shows it once, and the upper result line gets no value.
TEST_F(SumButtonTest, AnUpperSumBeyondTheDoubleRangeReportsTheOverflow) {
  Enter(Form->Edit1, "1e308");
  Enter(Form->Edit3, "1");
  Enter(Form->Edit4, "10");
  Fake.Clear();
  Click(Form->BitBtn10);
  EXPECT_EQ(Fake.Shown, (std::vector<TRecordedDialog>{
                            {TDialogKind::GeneralError, "Streifenflaeche", "Gleitkommaüberlauf."}}));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "", "", ""}));
  // A repaint afterwards shows no dialog of its own.
  Uncover();
  EXPECT_EQ(Fake.Shown.size(), 1u);
  EXPECT_EQ(Caption(Form->Label10), "");
}

} // namespace
