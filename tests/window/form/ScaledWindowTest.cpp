// The window on a scaled screen (CTest runs these at QT_SCALE_FACTOR 2 and 1.5): the plot is
// drawn at the screen's resolution, the widget shows that picture pixel for pixel, and Ctrl+C
// copies it at that resolution.

#include <QClipboard>

#include <cmath>

#include "FormFixture.h"
#include "window/form/PlotPicture.h"

namespace {

double Ratio() { return qgetenv("QT_SCALE_FACTOR").toDouble(); }

// The device pixel of the edge at v, as the surface rounds it.
int Edge(int v) { return static_cast<int>(std::floor(v * Ratio() + 0.5)); }

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

class ScaledWindowTest : public FormTest {
protected:
  void SetUp() override {
    ASSERT_GT(Ratio(), 1) << "run with QT_SCALE_FACTOR above 1";
    FormTest::SetUp();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }

  // Every device pixel of the classic pixel (x, y).
  void ExpectBlock(int x, int y, TColor colour) const {
    const QImage& surface = Form->SurfaceImage();
    for (int row = Edge(y); row < Edge(y + 1); ++row)
      for (int column = Edge(x); column < Edge(x + 1); ++column)
        EXPECT_EQ(surface.pixel(column, row) & 0xFFFFFFu, colour) << x << "," << y << " at " << column << "," << row;
  }
};

TEST_F(ScaledWindowTest, ThePlotIsDrawnAtTheScreensResolutionAndShownPixelForPixel) {
  EXPECT_EQ(Form->devicePixelRatioF(), Ratio());
  Click(Form->BitBtn10);
  const QImage& surface = Form->SurfaceImage();
  EXPECT_EQ(surface.size(), QSize(Edge(834), Edge(665)));
  const QRect plot = Form->SurfaceRect(Form->Shape1->geometry());
  EXPECT_EQ(plot, QRect(0, 0, Edge(665), Edge(665)));
  const QImage shown = Rgb(Form->grab().toImage());
  EXPECT_TRUE(shown.copy(plot) == Rgb(surface.copy(plot))) << "the window shows another picture";

  // The worked example where the classic picture has it: the bars up to their tops 82, 98,
  // 144 and 222, white above them, the axes.
  const int tops[] = {82, 98, 144, 222};
  for (int bar = 0; bar < 4; ++bar) {
    const int column = 330 + 31 * bar + 28;
    ExpectBlock(column, tops[bar], clMaroon);
    ExpectBlock(column, tops[bar] - 1, clWhite);
    ExpectBlock(330 + 31 * bar + 15, 329, clMaroon);
  }
  for (int column : {100, 300, 600}) ExpectBlock(column, 330, clBlack);
  for (int row : {100, 400, 600}) ExpectBlock(330, row, clBlack);
  ExpectBlock(331, 300, clMaroon);
  ExpectBlock(329, 300, clWhite);
  ExpectBlock(455, 300, clWhite);
  ExpectBlock(0, 300, clBlack);
  ExpectBlock(664, 300, clBlack);
}

TEST_F(ScaledWindowTest, CtrlCCopiesThePictureAtTheScreensResolution) {
  Click(Form->BitBtn10);
  QGuiApplication::clipboard()->clear();
  Form->Edit1->setFocus();
  Form->Edit1->deselect();
  QTest::keyClick(Form->Edit1, Qt::Key_C, Qt::ControlModifier);
  const QImage copied = Rgb(QGuiApplication::clipboard()->image());
  EXPECT_EQ(copied.size(), QSize(Edge(665), Edge(665)));
  EXPECT_TRUE(copied == Rgb(Form->SurfaceImage().copy(Form->SurfaceRect(Form->Shape1->geometry()))));
  EXPECT_EQ(PlotPicture(*Form).size(), copied.size());
}

} // namespace
