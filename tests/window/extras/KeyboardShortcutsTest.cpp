// Keyboard habits: Enter presses the focused button, each navigation shortcut does what
// its button does, the fields keep their editing keys, the focus frame shows only after
// keyboard focus, picture-only buttons have names for screen readers.

#include <QApplication>

#include "FormFixture.h"
#include "window/extras/FocusFrame.h"
#include "window/extras/KeyboardShortcuts.h"

namespace {

class KeyboardShortcutsTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    Activate();
  }

  void Activate() {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }

  struct TViewSeen {
    std::int32_t XLeft, XUnits, YTop, YUnits, XPixPerUnit, YPixPerUnit;
    QImage Picture;
    bool operator==(const TViewSeen&) const = default;
  };

  TViewSeen Seen() const {
    const TViewState& v = Form->View;
    return {v.XLeft, v.XUnits, v.YTop, v.YUnits, v.XPixPerUnit, v.YPixPerUnit, Form->SurfaceImage().copy()};
  }
};

TEST_F(KeyboardShortcutsTest, EachNavigationShortcutDoesWhatItsButtonDoes) {
  const struct {
    TBitBtn* TForm1::*Button;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* ToolTip;
  } Cases[] = {
      {&TForm1::BitBtn1, Qt::Key_Left, Qt::AltModifier, "Nach links verschieben (Alt+Pfeil links)"},
      {&TForm1::BitBtn2, Qt::Key_Right, Qt::AltModifier, "Nach rechts verschieben (Alt+Pfeil rechts)"},
      {&TForm1::BitBtn7, Qt::Key_Up, Qt::AltModifier, "Nach oben verschieben (Alt+Pfeil hoch)"},
      {&TForm1::BitBtn5, Qt::Key_Down, Qt::AltModifier, "Nach unten verschieben (Alt+Pfeil runter)"},
      {&TForm1::BitBtn3, Qt::Key_Plus, Qt::ControlModifier, "x-Achse strecken (Strg++)"},
      {&TForm1::BitBtn4, Qt::Key_Minus, Qt::ControlModifier, "x-Achse stauchen (Strg+-)"},
      {&TForm1::BitBtn8, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "y-Achse strecken (Strg+Umschalt++)"},
      {&TForm1::BitBtn9, Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier, "y-Achse stauchen (Strg+Umschalt+-)"},
      {&TForm1::BitBtn6, Qt::Key_0, Qt::ControlModifier, "Ansicht zurücksetzen (Strg+0)"},
  };
  for (const auto& row : Cases) {
    SCOPED_TRACE(row.ToolTip);
    // Moved away from the start view first, so that the reset has something to do; the
    // bars of a sum show that the pass after the shortcut is the button's pass.
    const auto prepare = [&] {
      Start();
      Activate();
      Click(Form->BitBtn10);
      Click(Form->BitBtn3);
      Click(Form->BitBtn7);
    };
    prepare();
    Click(Form.get()->*row.Button);
    const TViewSeen byButton = Seen();

    prepare();
    Form->Edit1->setFocus();
    QTest::keyClick(Form->Edit1, row.Key, row.Modifiers);
    Settle();
    EXPECT_TRUE(Seen() == byButton);
    EXPECT_EQ(Form->Edit1->text(), "4-x^2");  // the key did not reach the field
    EXPECT_TRUE(Fake.Shown.empty());

    const TBitBtn& button = *(Form.get()->*row.Button);
    EXPECT_EQ(TKeyboardShortcuts::ButtonToolTip(button).toStdString(), row.ToolTip);
    EXPECT_EQ(button.accessibleName().toStdString() + " (" + button.accessibleDescription().toStdString() + ")",
              row.ToolTip);
  }
}

TEST_F(KeyboardShortcutsTest, FieldsKeepTheirWordJumps) {
  const TViewSeen before = Seen();
  Form->Edit1->setText("sin(x) + cos(x)");
  Form->Edit1->setFocus();
  Form->Edit1->setCursorPosition(0);
  QTest::keyClick(Form->Edit1, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_GT(Form->Edit1->cursorPosition(), 0);
  QTest::keyClick(Form->Edit1, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Form->Edit1->cursorPosition(), 0);
  Settle();
  EXPECT_EQ(Form->View.XLeft, before.XLeft);
  EXPECT_EQ(Form->View.YTop, before.YTop);
}

TEST_F(KeyboardShortcutsTest, EnterOnAFocusedSumButtonPressesIt) {
  const struct {
    TBitBtn* TForm1::*Button;
    Qt::Key Key;
    QLabel* TForm1::*Line;
    const char* Value;
    TColor Colour;
  } Cases[] = {
      {&TForm1::BitBtn10, Qt::Key_Return, &TForm1::Label10, "= 6,25", clMaroon},
      {&TForm1::BitBtn11, Qt::Key_Enter, &TForm1::Label11, "= 4,25", clNavy},
      {&TForm1::BitBtn12, Qt::Key_Return, &TForm1::Label12, "= 5,375", clGreen},
  };
  for (const auto& row : Cases) {
    SCOPED_TRACE(row.Value);
    Start();
    Activate();
    TBitBtn* button = Form.get()->*row.Button;
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, row.Key);
    Settle();
    EXPECT_EQ(Caption(Form.get()->*row.Line), row.Value);
    EXPECT_EQ(Pixel(345, 320), row.Colour);
  }
}

TEST_F(KeyboardShortcutsTest, FocusFrameOnlyAfterKeyboardFocus) {
  // At start the focus is in the term field: no button shows a frame.
  ASSERT_EQ(QApplication::focusWidget(), Form->Edit1);
  for (const QWidget* button : Form->findChildren<TBitBtn*>()) EXPECT_FALSE(KeyboardFocusFrameVisible(*button));
  const QImage plain = Form->BitBtn10->grab().toImage();

  // Reached with Tab: framed.
  Form->Edit4->setFocus();
  QTest::keyClick(Form->Edit4, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), Form->BitBtn10);
  EXPECT_TRUE(KeyboardFocusFrameVisible(*Form->BitBtn10));
  const QImage framed = Form->BitBtn10->grab().toImage();
  EXPECT_NE(framed, plain);
  const QColor highlight = Form->BitBtn10->palette().color(QPalette::Active, QPalette::Highlight);
  EXPECT_EQ(framed.pixelColor(framed.width() / 2, 2).rgb(), highlight.rgb());

  // Clicked with the mouse: the button looks as it always has.
  Click(Form->BitBtn11);
  ASSERT_EQ(QApplication::focusWidget(), Form->BitBtn11);
  EXPECT_FALSE(KeyboardFocusFrameVisible(*Form->BitBtn11));
}

} // namespace
