// "Ansicht an [a; b] anpassen": Ctrl+I and the plot menu fit the view to the task as the
// fields show it; the navigation goes on from there and the reset still brings back the
// start view.

#include <QContextMenuEvent>

#include "FormFixture.h"
#include "MenuAnswer.h"
#include "window/extras/HelpWindow.h"
#include "window/extras/KeyboardShortcuts.h"
#include "window/extras/ViewFit.h"

namespace {

// The four ends and unit counts of a view.
struct TAxes {
  std::int32_t XLeft, XUnits, YTop, YUnits;
  bool operator==(const TAxes&) const = default;
};

void PrintTo(const TAxes& axes, std::ostream* out) {
  *out << "XLeft " << axes.XLeft << ", XUnits " << axes.XUnits << ", YTop " << axes.YTop << ", YUnits " << axes.YUnits;
}

class ViewFitTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }

  void PressCtrlI() {
    QTest::keyClick(Form->Edit1, Qt::Key_I, Qt::ControlModifier);
    Settle();
  }

  TAxes Axes() const { return {Form->View.XLeft, Form->View.XUnits, Form->View.YTop, Form->View.YUnits}; }
};

// exp(x) on [0; 1] is 62 pixels wide in the start view; fitted, the upper sum's bars span
// the whole scale, from the y-axis at column 20 to column 641.
TEST_F(ViewFitTest, CtrlIFitsExpOnTheUnitIntervalAndTheBarsFollow) {
  Enter(Form->Edit1, "exp(x)");
  Enter(Form->Edit3, "1");
  Click(Form->BitBtn10);
  const std::string value = Caption(Form->Label10);
  PressCtrlI();
  EXPECT_EQ(Axes(), (TAxes{0, 1, 3, 4}));
  EXPECT_EQ(Form->View.XPixPerUnit, 621);
  EXPECT_EQ(Form->View.YPixPerUnit, 155);
  const int axisRow = 20 + 3 * 155;
  EXPECT_EQ(Pixel(20, axisRow - 5), clBlack);  // the y-axis
  for (int column : {25, 250, 400, 630}) EXPECT_EQ(Pixel(column, axisRow - 5), clMaroon) << column;
  EXPECT_EQ(Pixel(645, axisRow - 5), clWhite);
  // e, the graph's top, is in view: the last bar reaches up to row 20 + 155 * (3 - e), about 64.
  // Column 600 shows x = 0,93, where the graph is at row 90.
  EXPECT_EQ(Pixel(600, 70), clMaroon);
  EXPECT_EQ(Pixel(600, 60), clWhite);
  EXPECT_EQ(Caption(Form->Label10), value);
  EXPECT_TRUE(Fake.Shown.empty());
}

TEST_F(ViewFitTest, NavigationGoesOnFromTheFittedViewAndResetReturnsToTheStart) {
  PressCtrlI();
  EXPECT_EQ(Axes(), (TAxes{0, 2, 4, 4}));  // 4-x^2 on [0; 2]
  Click(Form->BitBtn1);                     // pan left: a quarter of 2 units, at least 1
  EXPECT_EQ(Axes(), (TAxes{1, 2, 4, 4}));
  Click(Form->BitBtn4);                     // squeeze x
  EXPECT_EQ(Axes(), (TAxes{2, 4, 4, 4}));
  Click(Form->BitBtn9);                     // squeeze y
  EXPECT_EQ(Axes(), (TAxes{2, 4, 8, 8}));
  Click(Form->BitBtn6);
  EXPECT_EQ(Axes(), (TAxes{-5, 10, 5, 10}));
  EXPECT_EQ(Form->View.MarginX, 20);
  EXPECT_EQ(Form->View.MarginY, 20);
}

// An edited field without Enter is taken over first, as by any pass, and the fit follows it.
TEST_F(ViewFitTest, TheMenuEntryFitsWhatTheFieldsShow) {
  Type(Form->Edit3, "3");
  QStringList offered;
  ChooseInNextMenu("Ansicht an [a; b] anpassen", offered);
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 200), Form->mapToGlobal(QPoint(200, 200)));
  QCoreApplication::sendEvent(Form.get(), &event);
  Settle();
  EXPECT_TRUE(offered.contains("Ansicht an [a; b] anpassen"));
  EXPECT_EQ(Form->Task.IntervalB, 3);
  // [0; 3] in four units; 4-x^2 runs from 4 down to -5 there: ten units from 4 down.
  EXPECT_EQ(Axes(), (TAxes{0, 4, 4, 10}));
  EXPECT_TRUE(Fake.Shown.empty());
}

TEST_F(ViewFitTest, AnIntervalNoViewCanShowLeavesTheView) {
  Enter(Form->Edit3, "100000");
  const QImage before = Form->SurfaceImage().copy();
  PressCtrlI();
  EXPECT_EQ(Axes(), (TAxes{-5, 10, 5, 10}));
  EXPECT_EQ(Form->SurfaceImage(), before);
  EXPECT_TRUE(Fake.Shown.empty());
}

TEST_F(ViewFitTest, TheHelpNamesTheShortcut) {
  EXPECT_EQ(ShortcutText(FitViewKeys()).toStdString(), "Strg+I");
  bool listed = false;
  for (const TShortcutEntry& entry : WindowShortcuts()) listed = listed || entry.Keys == FitViewKeys();
  EXPECT_TRUE(listed);
  EXPECT_TRUE(HelpHtml().contains("Strg+I"));
}

} // namespace
