// The value lines show every value in full, however wide the value and the index, and can
// be copied; a value that fits looks exactly as before.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>

#include "FormFixture.h"
#include "MenuAnswer.h"
#include "window/extras/ResultLineFit.h"
#include "window/form/FormFonts.h"

namespace {

class ResultLineFitTest : public FormTest {
protected:
  void SetTask(const QString& term, const QString& a, const QString& b, const QString& n) {
    Type(Form->Edit1, term);
    Type(Form->Edit2, a);
    Type(Form->Edit3, b);
    Type(Form->Edit4, n);
  }

  // The label shows its whole text: its rows put together are the text, each row fits the
  // label's width in the label's font, the label ends before the panel's bevel line and
  // stays within its row of the panel.
  static void ExpectShownInFull(const QLabel* label) {
    const QStringList rows = ResultLineRows(*label);
    EXPECT_EQ(rows.join(QString()), label->text());
    const QFontMetrics metrics(label->font());
    for (const QString& row : rows) EXPECT_LE(metrics.horizontalAdvance(row), label->width()) << row.toStdString();
    EXPECT_LE(label->geometry().right(), 152) << label->text().toStdString();
    EXPECT_LE(label->height(), 24);
    EXPECT_GE(label->font().pixelSize(), 6);
    EXPECT_EQ(label->toolTip(), label->text());
  }
};

TEST_F(ResultLineFitTest, ValueThatFitsKeepsTheLargeFontAndItsNaturalSize) {
  Click(Form->BitBtn10);
  ASSERT_EQ(Caption(Form->Label10), "= 6,25");
  EXPECT_EQ(Form->Label10->font(), LargeFont());
  EXPECT_EQ(Form->Label10->size(), Form->Label10->sizeHint());
  EXPECT_EQ(ResultLineRows(*Form->Label10), QStringList{"= 6,25"});
  EXPECT_EQ(Form->Label10->toolTip(), "= 6,25");
}

TEST_F(ResultLineFitTest, ClippedValuesReadBackInFull) {
  const struct {
    const char* Term;
    const char* A;
    const char* B;
    const char* N;
    TBitBtn* TForm1::*Button;
    QLabel* TForm1::*Line;
    const char* Opening;  // the value's start; the whole text is checked to be shown
  } Cases[] = {
      // the last digit of the ten decimals was cut off
      {"4-x^2", "0", "2", "2000000", &TForm1::BitBtn10, &TForm1::Label10, "= 5,33333533"},
      // the lower sum was cut mid-number
      {"0,5*x^2", "-1000", "1000", "3", &TForm1::BitBtn11, &TForm1::Label11, "= 74074074,07407"},
      // an index as wide as 2147483647 with a negative value of ten decimals
      {"-x/3", "0", "2", "0000000004", &TForm1::BitBtn11, &TForm1::Label11, "= -0,8333333333"},
      // the scientific form next to the widest index
      {"-123456789012345678901*x", "0", "2", "0000000004", &TForm1::BitBtn12, &TForm1::Label12, "= -2,46913578024691E20"},
  };
  for (const auto& row : Cases) {
    SCOPED_TRACE(row.Term);
    Start();
    SetTask(row.Term, row.A, row.B, row.N);
    Click(Form.get()->*row.Button);
    const QLabel* line = Form.get()->*row.Line;
    ASSERT_TRUE(line->text().startsWith(QString::fromUtf8(row.Opening))) << line->text().toStdString();
    ExpectShownInFull(line);
    // The value starts where the index ends, as ever.
    EXPECT_EQ(line->x(), Form->Label14->width() + 22);
  }
}

TEST_F(ResultLineFitTest, LinesRefitWhenTheIndexChangesAndAfterResizes) {
  SetTask("-x/3", "0", "2", "4");
  Click(Form->BitBtn12);
  ASSERT_EQ(Caption(Form->Label12), "= -0,6666666667");
  EXPECT_EQ(Form->Label12->font(), LargeFont());

  // A wider index moves the value right; it then needs a smaller font.
  Form->Edit4->setText("0000000004");
  Click(Form->BitBtn12);
  EXPECT_LT(Form->Label12->font().pixelSize(), 13);
  ExpectShownInFull(Form->Label12);
  for (const QSize size : {QSize(600, 400), QSize(1200, 900), QSize(834, 665)}) {
    Form->resize(size);
    Settle();
    ExpectShownInFull(Form->Label12);
  }

  // Back to a narrow index: the large font again.
  Enter(Form->Edit4, "4");
  Click(Form->BitBtn12);
  EXPECT_EQ(Form->Label12->font(), LargeFont());
  EXPECT_EQ(Form->Label12->size(), Form->Label12->sizeHint());
}

TEST_F(ResultLineFitTest, CtrlCOnAFocusedLineCopiesItsValue) {
  Click(Form->BitBtn10);
  QGuiApplication::clipboard()->clear();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  QTest::mouseClick(Form->Label10, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), Form->Label10);
  QTest::keyClick(Form->Label10, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "6,25");
  EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
  EXPECT_TRUE(Form->Label10->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(ResultLineFitTest, ContextMenuOffersKopieren) {
  Click(Form->BitBtn11);
  QGuiApplication::clipboard()->clear();
  QStringList offered;
  ChooseInNextMenu("Kopieren", offered);
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), Form->Label11->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(Form->Label11, &event);
  EXPECT_EQ(offered, (QStringList{"Kopieren", "Konvergenz …"}));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "4,25");
}

} // namespace
