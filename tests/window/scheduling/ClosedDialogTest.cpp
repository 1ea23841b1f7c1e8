// Closing one of the program's own dialogs uncovers the window behind it; that is no
// repaint request: no pass runs, so nothing pending is taken over or reported again, and a
// picture that a cancelled sum has left standing stays.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QToolTip>

#include "FormFixture.h"
#include "sums/SqrtPreCheck.h"
#include "window/scheduling/UncoveredAreas.h"

namespace {

// Answers the program's real message boxes as the user does, with the button of the given
// caption, and notes what each showed and where it stood.
class TBoxUser {
public:
  explicit TBoxUser(const QString& answer) {
    QObject::connect(&Poll, &QTimer::timeout, [this, answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      Texts.push_back(box->text().toStdString());
      Area = box->frameGeometry();
      for (QAbstractButton* button : box->buttons())
        if (button->text() == answer) button->click();
    });
    Poll.start(5);
  }

  std::vector<std::string> Texts;
  QRect Area;  // screen area of the last box

private:
  QTimer Poll;
};

class ClosedDialogTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    ForgetClosedDialogs();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }

  // The platform asks the window to show again the part of it within the screen area.
  void ExposeScreenArea(const QRect& area) {
    QWindow* window = Form->windowHandle();
    const QRegion local =
        QRegion(area.translated(-window->mapToGlobal(QPoint(0, 0)))) & QRect(QPoint(0, 0), window->size());
    ASSERT_FALSE(local.isEmpty()) << "the box did not stand over the window";
    QExposeEvent expose(local);
    QCoreApplication::sendEvent(window, &expose);
    Settle();
  }
};

TEST_F(ClosedDialogTest, RefusedFieldIsReportedOnceWhenItsMessageCloses) {
  Click(Form->BitBtn10);
  UseQtDialogs();
  TBoxUser user("OK");
  Type(Form->Edit3, "1");
  Enter(Form->Edit4, "1");
  const std::vector<std::string> once{"Unlogische Eingabe für die Zerlegungsanzahl n."};
  ASSERT_EQ(user.Texts, once);

  ExposeScreenArea(user.Area);
  EXPECT_EQ(user.Texts, once);
  EXPECT_TRUE(Form->Task.InputsChanged);  // still pending, as Enter left it
  EXPECT_EQ(Form->Task.IntervalB, 2.0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"= 6,25", "", "", ""}));
  EXPECT_EQ(Pixel(345, 300), clMaroon);

  // Once the user works in the window again, uncovering that area is a repaint request.
  QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
  Settle();
  ExposeScreenArea(user.Area);
  EXPECT_EQ(user.Texts.size(), 2u);
  EXPECT_EQ(Form->Task.IntervalB, 1.0);
  EXPECT_FALSE(Form->Task.InputsChanged);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(ClosedDialogTest, CancelledSumKeepsItsPictureWhenTheWarningCloses) {
  Enter(Form->Edit1, "sqrt(x*x-x+0,24)");
  ASSERT_TRUE(Fake.Shown.empty());
  const QImage picture = Form->SurfaceImage().copy();
  UseQtDialogs();
  TBoxUser user("Abbrechen");
  Click(Form->BitBtn10);
  ASSERT_EQ(user.Texts.size(), 1u);
  EXPECT_EQ(user.Texts[0], "Unlogische Wahl der Intervallgrenzen:\nWurzel wird aus einer negativen Zahl gezogen!\n-0.01");

  ExposeScreenArea(user.Area);
  EXPECT_EQ(Form->SurfaceImage(), picture);
  EXPECT_EQ(Form->grab().toImage().pixel(345, 320) & 0xFFFFFFu, clWhite);
  EXPECT_EQ(Caption(Form->Label10), "");
  // A repaint of the whole window still draws the bars of the kind chosen, without asking.
  Uncover();
  EXPECT_EQ(user.Texts.size(), 1u);
  EXPECT_EQ(Pixel(345, 320), clMaroon);
}

TEST_F(ClosedDialogTest, TooltipGoingAwayTakesNothingOver) {
  Click(Form->BitBtn10);
  Type(Form->Edit3, "1");
  // The hint of the stretch button, as the pointer resting on it shows it.
  QToolTip::showText(Form->BitBtn3->mapToGlobal(QPoint(10, 10)), Form->BitBtn3->toolTip(), Form->BitBtn3);
  QWidget* tip = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->windowType() == Qt::ToolTip && window->isVisible()) tip = window;
  ASSERT_NE(tip, nullptr);
  const QRect area = tip->frameGeometry();
  tip->hide();

  ExposeScreenArea(area);
  EXPECT_TRUE(Form->Task.InputsChanged);
  EXPECT_EQ(Form->Task.IntervalB, 2.0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"= 6,25", "", "", ""}));
  EXPECT_TRUE(Fake.Shown.empty());
}

} // namespace
