// A classroom laptop's screen of 1600 x 900: "Größe" offers only the sizes at which the main
// window fits it and says which it leaves out; the window "Konvergenz" opens beside the main
// window, both whole on the screen. (The test program's screen is that size.)

#include <QContextMenuEvent>
#include <QScreen>

#include "FormFixture.h"
#include "MenuAnswer.h"
#include "window/convergence/ConvergenceEntry.h"
#include "window/convergence/ConvergenceWindow.h"
#include "window/extras/PresentationSize.h"

namespace {

class SmallScreenTest : public FormTest {
protected:
  void SetUp() override {
    SavePresentationPercent(100);
    FormTest::SetUp();
  }
  void TearDown() override {
    FormTest::TearDown();
    SavePresentationPercent(100);
  }
};

TEST_F(SmallScreenTest, TheScreenIsTheLaptops) {
  ASSERT_NE(Form->screen(), nullptr);
  EXPECT_EQ(Form->screen()->availableSize(), QSize(1600, 900));
}

TEST_F(SmallScreenTest, SizeOffersOnlyWhatFitsTheScreen) {
  QList<QStringList> offered;
  ChooseInNextMenuPath({"Größe", "125 %"}, offered);
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 200), Form->mapToGlobal(QPoint(200, 200)));
  QCoreApplication::sendEvent(Form.get(), &event);
  Settle();
  ASSERT_EQ(offered.size(), 2);
  // 834 x 665 at 150 % is 1251 x 998: higher than the screen.
  EXPECT_EQ(offered[1], (QStringList{"100 %", "125 %", "",
                                     "Nicht angeboten: 150 %, 200 % – das Hauptfenster wäre größer als dieser "
                                     "Bildschirm (1600 × 900)",
                                     "Eine neue Größe gilt ab dem nächsten Programmstart"}));
  EXPECT_EQ(SavedPresentationPercent(), 125);
}

TEST_F(SmallScreenTest, KonvergenzOpensBesideTheMainWindow) {
#ifdef _WIN32
  // Under Wine the window's smallest width (917 pixels, against about 540 on Linux) leaves no
  // room beside the main window on 1600 pixels.
  GTEST_SKIP() << "under Wine the smallest width of the window does not fit beside the main window";
#endif
  Form->RunHandler([this] { Extras.Convergence->Show(); });
  Settle();
  TConvergenceWindow* window = Extras.Convergence->Window();
  ASSERT_NE(window, nullptr);
  const QRect screen = Form->screen()->availableGeometry();
  const QRect main = Form->frameGeometry();
  const QRect beside = window->frameGeometry();
  EXPECT_TRUE(screen.contains(main));
  EXPECT_TRUE(screen.contains(beside)) << beside.x() << "," << beside.y() << " " << beside.width() << "x" << beside.height();
  EXPECT_FALSE(beside.intersects(main)) << main.x() << "," << main.y() << " " << main.width() << "x" << main.height() << " smallest "
                                        << window->minimumSizeHint().width();
  EXPECT_GE(window->width(), window->minimumSizeHint().width());
  EXPECT_GE(window->height(), window->minimumSizeHint().height());
  window->CancelComputation();
}

} // namespace
