// Upper and lower sum in one picture: switched on in the plot menu, both sums' bars with the
// strips of O − U in maroon over the green part both share, both values and O − U in the
// result panel, the slider of "Konvergenz" driving it; switched off, the picture as before.

#include <QLabel>
#include <QSlider>

#include "FormFixture.h"
#include "MenuAnswer.h"
#include "window/convergence/PartCountSlider.h"
#include "window/convergence/ConvergenceEntry.h"
#include "window/convergence/ConvergenceWindow.h"
#include "window/extras/PairedSumsView.h"

namespace {

const QString PairedEntry = QString::fromUtf8("Obersumme und Untersumme zusammen");

class PairedSumsViewTest : public FormTest {
protected:
  // Chooses the entry in the plot area's context menu, as a right click does.
  QStringList ChooseInPlotMenu(const QString& entry) {
    QStringList offered;
    ChooseInNextMenu(entry, offered);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(300, 300), Form->mapToGlobal(QPoint(300, 300)));
    QCoreApplication::sendEvent(Form.get(), &menuEvent);
    Settle();
    return offered;
  }

  QLabel& Difference() { return Extras.PairedSums->DifferenceLine(); }
};

// The start task 4-x^2 on [0; 2] with n = 4: the bar edges at columns 330, 361, 392, 423 and
// 454 on axis row 330; the upper tops at rows 82, 98, 144, 222, the lower ones at 98, 144,
// 222 and 330.
TEST_F(PairedSumsViewTest, TheMenuShowsBothSumsWithTheStripsOfTheDifference) {
  ASSERT_FALSE(Extras.PairedSums->IsOn());
  const QStringList offered = ChooseInPlotMenu(PairedEntry);
  EXPECT_TRUE(offered.contains(PairedEntry));
  ASSERT_TRUE(Extras.PairedSums->IsOn());
  const struct {
    int Column, Row;
    TColor Expected;
  } Pixels[] = {
      {345, 90, clMaroon},   // first bar, between the tops 82 and 98: the strip
      {345, 98, clGreen},    // the lower bar's top row
      {345, 329, clGreen},   // just above the axis
      {345, 81, clWhite},    // above the upper bar
      {376, 120, clMaroon},  // second bar, between 98 and 144
      {376, 150, clGreen},
      {440, 250, clMaroon},  // last bar: the lower sum's is empty
      {361, 200, clGray},    // a separator
      {470, 300, clWhite},   // right of b
  };
  for (const auto& pixel : Pixels)
    EXPECT_EQ(Pixel(pixel.Column, pixel.Row), pixel.Expected) << pixel.Column << ", " << pixel.Row;
  EXPECT_EQ(Caption(Form->Label10), "= 6,25");
  EXPECT_EQ(Caption(Form->Label11), "= 4,25");
  EXPECT_EQ(Difference().text().toStdString(), "O − U = 2");
  EXPECT_TRUE(Difference().isVisible());
  // Just above the result panel, below the last sum button, in line with the panel's letters.
  const QRect difference = Difference().geometry();
  EXPECT_EQ(Difference().parentWidget(), Form->Panel1);
  EXPECT_GE(difference.top(), Form->BitBtn13->geometry().bottom() - 1);
  EXPECT_LE(difference.bottom(), Form->Panel2->geometry().top() + 1);
  EXPECT_EQ(difference.left(), Form->Panel2->x() + Form->Label6->x());
  EXPECT_LE(difference.right(), Form->Panel2->geometry().right());
  EXPECT_TRUE(Fake.Shown.empty());
}

// Below the axis the upper sum's bars lie nearer to it: the shared part is still green and
// the strip maroon. x^2-4 on [0; 2], first bar: lower top 4 at row 578, upper 3,75 at 562.
TEST_F(PairedSumsViewTest, BelowTheAxisTheStripIsMaroonToo) {
  Enter(Form->Edit1, "x^2-4");
  Extras.PairedSums->SetOn(true);
  Settle();
  EXPECT_EQ(Pixel(345, 340), clGreen);
  EXPECT_EQ(Pixel(345, 561), clGreen);
  EXPECT_EQ(Pixel(345, 570), clMaroon);
  EXPECT_EQ(Pixel(345, 579), clWhite);
  EXPECT_EQ(Caption(Form->Label10), "= -4,25");
  EXPECT_EQ(Caption(Form->Label11), "= -6,25");
  EXPECT_EQ(Difference().text().toStdString(), "O − U = 2");
}

// Off again, the window draws exactly what it drew before, and its values stay.
TEST_F(PairedSumsViewTest, SwitchedOffEveryPixelIsAsWithoutIt) {
  Click(Form->BitBtn11);
  const QImage lowerAlone = Form->SurfaceImage().copy();
  ChooseInPlotMenu(PairedEntry);
  ASSERT_EQ(Pixel(345, 90), clMaroon);
  ChooseInPlotMenu(PairedEntry);
  EXPECT_FALSE(Extras.PairedSums->IsOn());
  EXPECT_TRUE(Form->SurfaceImage() == lowerAlone) << "the lower sum's picture differs after switching off";
  EXPECT_FALSE(Difference().isVisible());
  // Midpoints and random points are not paired.
  ChooseInPlotMenu(PairedEntry);
  Click(Form->BitBtn12);
  EXPECT_EQ(Pixel(440, 300), clGreen);
  EXPECT_EQ(Pixel(440, 250), clWhite);  // the last midpoint bar's top is at row 272
}

// An edited field blanks the result lines and with them the difference; the slider of
// "Konvergenz" then drives the picture of both sums, also where the midpoints were chosen
// before the view was switched on.
TEST_F(PairedSumsViewTest, TheSliderDrivesBothSumsAndAnEditHidesTheDifference) {
  Click(Form->BitBtn12);
  Extras.PairedSums->SetOn(true);
  Settle();
  EXPECT_EQ(Form->Task.SumKind, skUpper);
  ASSERT_TRUE(Difference().isVisible());
  Enter(Form->Edit4, "5");
  EXPECT_EQ(Caption(Form->Label10), "");
  EXPECT_FALSE(Difference().isVisible());

  Form->RunHandler([this] { Extras.Convergence->Show(); });
  Settle();
  TConvergenceWindow* window = Extras.Convergence->Window();
  ASSERT_NE(window, nullptr);
  window->PartCountSlider->setValue(SliderPosition(8));
  Settle();
  EXPECT_EQ(Form->Edit4->text(), "8");
  // Widths 0,25: O = 0,25 * (4 + 3,9375 + 3,75 + 3,4375 + 3 + 2,4375 + 1,75 + 0,9375), U = O - 0,25 * 4.
  EXPECT_EQ(Caption(Form->Label10), "= 5,8125");
  EXPECT_EQ(Caption(Form->Label11), "= 4,8125");
  EXPECT_EQ(Difference().text().toStdString(), "O − U = 1");
  EXPECT_TRUE(Difference().isVisible());
  // Eight bars of 15 or 16 columns: the first strip between the rows of 4 and 3,9375.
  EXPECT_EQ(Pixel(337, 200), clGreen);
}

} // namespace
