// Navigation buttons and window size: the view changes, the plot area follows the window,
// the right-hand column keeps its distance to the right edge.

#include <functional>

#include "FormFixture.h"

namespace {

using ViewAndResizeTest = FormTest;

TEST_F(ViewAndResizeTest, NavigationButtonsChangeTheView) {
  const struct {
    TBitBtn* TForm1::*Button;
    const char* Name;
    std::int32_t XLeft, XUnits, YTop, YUnits;
  } Cases[] = {
      {&TForm1::BitBtn1, "left arrow", -3, 10, 5, 10},
      {&TForm1::BitBtn2, "right arrow", -7, 10, 5, 10},
      {&TForm1::BitBtn3, "stretch x", -2, 5, 5, 10},
      {&TForm1::BitBtn4, "squeeze x", -10, 20, 5, 10},
      {&TForm1::BitBtn5, "down arrow", -5, 10, 7, 10},
      {&TForm1::BitBtn7, "up arrow", -5, 10, 3, 10},
      {&TForm1::BitBtn8, "stretch y", -5, 10, 2, 5},
      {&TForm1::BitBtn9, "squeeze y", -5, 10, 10, 20},
  };
  for (const auto& row : Cases) {
    SCOPED_TRACE(row.Name);
    Click(Form.get()->*row.Button);
    EXPECT_EQ(Form->View.XLeft, row.XLeft);
    EXPECT_EQ(Form->View.XUnits, row.XUnits);
    EXPECT_EQ(Form->View.YTop, row.YTop);
    EXPECT_EQ(Form->View.YUnits, row.YUnits);
    Click(Form->BitBtn6);
    EXPECT_EQ(Form->View.XLeft, -5);
    EXPECT_EQ(Form->View.XUnits, 10);
    EXPECT_EQ(Form->View.YTop, 5);
    EXPECT_EQ(Form->View.YUnits, 10);
  }
  EXPECT_TRUE(Fake.Shown.empty());
}

TEST_F(ViewAndResizeTest, NavigationRedrawsThePicture) {
  Click(Form->BitBtn10);
  Click(Form->BitBtn1);  // XLeft -3: the y-axis moves two units left, to column 206
  EXPECT_EQ(Pixel(206, 500), clBlack);
  EXPECT_EQ(Pixel(330, 500), clWhite);
  EXPECT_EQ(Pixel(221, 300), clMaroon);  // the first bar moved with the axis
  EXPECT_EQ(Caption(Form->Label10), "= 6,25");
  Click(Form->BitBtn4);  // squeeze x: 20 units from -6, scale 31
  EXPECT_EQ(Form->View.XPixPerUnit, 31);
}

TEST_F(ViewAndResizeTest, PlotAreaGrowsAndTheRightColumnMovesWithTheEdge) {
  Click(Form->BitBtn10);
  const QRect panel1 = Form->Panel1->geometry();
  const QRect edit1 = Form->Edit1->geometry();
  Form->resize(834 + 100, 665 + 50);
  Settle();
  EXPECT_EQ(Form->Shape1->geometry(), QRect(0, 0, 765, 715));
  EXPECT_EQ(Form->SurfaceImage().size(), QSize(934, 715));
  EXPECT_EQ(Form->Panel1->geometry(), panel1.translated(100, 0));
  EXPECT_EQ(Form->Edit1->geometry(), edit1);  // nothing moves inside the panel
  const struct {
    const QWidget* Control;
    QPoint TopLeft;
  } Moved[] = {{Form->Panel3, {772, 435}},  {Form->BitBtn7, {832, 464}}, {Form->BitBtn1, {792, 504}},
               {Form->BitBtn6, {832, 504}}, {Form->BitBtn2, {872, 504}}, {Form->BitBtn5, {832, 544}},
               {Form->BitBtn3, {772, 584}}, {Form->BitBtn4, {772, 624}}, {Form->BitBtn8, {852, 584}},
               {Form->BitBtn9, {892, 584}}};
  for (const auto& row : Moved) EXPECT_EQ(row.Control->pos(), row.TopLeft) << row.Control->objectName().toStdString();

  // The pass ran for the new size: scales (765 - 44) / 10 -> 72 and (715 - 44) / 10 -> 67,
  // the frame at the new right edge, the window colour beyond it.
  EXPECT_EQ(Form->View.XPixPerUnit, 72);
  EXPECT_EQ(Form->View.YPixPerUnit, 67);
  EXPECT_EQ(Pixel(764, 300), clBlack);
  EXPECT_EQ(Pixel(766, 300), FormColorOf());
  EXPECT_EQ(Pixel(20 + 5 * 72 + 10, 20 + 5 * 67 - 1), clMaroon);  // bars follow, kind kept
  EXPECT_EQ(Caption(Form->Label10), "= 6,25");

  Form->resize(834, 665);
  Settle();
  EXPECT_EQ(Form->Panel1->geometry(), panel1);
  EXPECT_EQ(Form->Shape1->geometry(), QRect(0, 0, 665, 665));
  EXPECT_EQ(Form->View.XPixPerUnit, 62);
}

TEST_F(ViewAndResizeTest, TinyWindowKeepsRunning) {
  Form->resize(120, 80);
  Settle();
  EXPECT_EQ(Form->Shape1->width(), 0);  // no room left for the plot
  Form->resize(834, 665);
  Settle();
  EXPECT_EQ(Pixel(100, 330), clBlack);
  EXPECT_TRUE(Fake.Shown.empty());
}

// Every redraw used to draw the random bars at fresh points, next to the unchanged value of
// the compute pass: the bars changed with the view, the value did not.
TEST_F(ViewAndResizeTest, RandomBarsComeBackUnchangedWithTheirView) {
  Click(Form->BitBtn13);
  EXPECT_EQ(Caption(Form->Label13), "= 5,5617665313");
  const QImage computed = Form->SurfaceImage().copy();
  const struct {
    const char* Name;
    std::function<void()> Change, Back;
  } Changes[] = {
      {"pan", [&] { Click(Form->BitBtn1); }, [&] { Click(Form->BitBtn2); }},
      {"zoom in, then reset", [&] { Click(Form->BitBtn3); }, [&] { Click(Form->BitBtn6); }},
      {"zoom out and in", [&] { Click(Form->BitBtn4); }, [&] { Click(Form->BitBtn3); }},
      {"resize",
       [&] {
         Form->resize(834 + 100, 665 + 50);
         Settle();
       },
       [&] {
         Form->resize(834, 665);
         Settle();
       }},
      {"uncover", [&] { Uncover(); }, [] {}},
  };
  for (const auto& change : Changes) {
    SCOPED_TRACE(change.Name);
    change.Change();
    change.Back();
    EXPECT_EQ(Form->SurfaceImage(), computed);
    EXPECT_EQ(Caption(Form->Label13), "= 5,5617665313");
  }
  EXPECT_TRUE(Fake.Shown.empty());
}

} // namespace
