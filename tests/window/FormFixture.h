#pragma once
// A started main window driven like a user drives it: typing, Enter, clicks, uncovering,
// with every dialog answered by the scripted fake.

#include <QCoreApplication>
#include <QExposeEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "FakeSaveDialogs.h"
#include "support/FakeDialogs.h"
#include "window/extras/ClassroomExtras.h"
#include "window/form/FormPlotTarget.h"
#include "window/form/Unit1.h"
#include "window/scheduling/QtDialogs.h"

// The dialogs a test window talks to: the scripted fake, or the real Qt boxes once a test
// asks for them.
class TRelayDialogs final : public TDialogs {
public:
  explicit TRelayDialogs(TDialogs& target) : Target(&target) {}
  void ShowMessage(const std::string& text) override { Target->ShowMessage(text); }
  void ShowError(const std::string& text) override { Target->ShowError(text); }
  bool ConfirmWarning(const std::string& text) override { return Target->ConfirmWarning(text); }
  void ShowGeneralError(const std::string& message) override { Target->ShowGeneralError(message); }
  TDialogs* Target;
};

// Dialogs print as their kind, caption and text in failure messages.
inline void PrintTo(const TRecordedDialog& dialog, std::ostream* out) {
  static const char* const Kinds[] = {"Message", "Error", "Warning", "GeneralError"};
  *out << Kinds[static_cast<int>(dialog.Kind)] << " [" << dialog.Caption << "] \"" << dialog.Text << "\"";
}

class FormTest : public ::testing::Test {
protected:
  void SetUp() override { Start(); }

  // A new window, shown and settled, with no dialog recorded.
  void Start() {
    Form.reset();
    Relay.Target = &Fake;
    Form = std::make_unique<TForm1>(Relay);
    Extras = InstallClassroomExtras(*Form, SaveDialogs);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Settle();
    Fake.Clear();
  }

  void TearDown() override { Form.reset(); }

  // Lets queued events (repaint requests) run.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Replaces the field's text by typing, without Enter.
  static void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
      QTest::keyClick(field, Qt::Key_Backspace);
    else
      QTest::keyClicks(field, text);
  }

  static void PressEnter(QLineEdit* field) {
    QTest::keyClick(field, Qt::Key_Return);
    Settle();
  }

  static void Enter(QLineEdit* field, const QString& text) {
    Type(field, text);
    PressEnter(field);
  }

  static void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
  }

  // The platform's request to repaint the whole window, as after uncovering it.
  void Uncover() {
    QExposeEvent expose(QRegion(0, 0, Form->width(), Form->height()));
    QCoreApplication::sendEvent(Form->windowHandle(), &expose);
    Settle();
  }

  TColor Pixel(int x, int y) const { return Form->SurfaceImage().pixel(x, y) & 0xFFFFFFu; }

  TColor FormColorOf() const { return FormColor(*Form); }

  static std::string Caption(const QLabel* label) { return label->text().toStdString(); }

  std::vector<std::string> Captions() const {
    return {Caption(Form->Label10), Caption(Form->Label11), Caption(Form->Label12), Caption(Form->Label13)};
  }

  // From here on the window shows real Qt message boxes instead of asking the fake.
  void UseQtDialogs() { Relay.Target = &QtDialogs; }

  TFakeDialogs Fake;
  // The save dialogs of the picture export and of later windows, scripted.
  TFakeSaveDialogs SaveDialogs;
  TQtDialogs QtDialogs;
  TRelayDialogs Relay{Fake};
  std::unique_ptr<TForm1> Form;
  // What InstallClassroomExtras attached to Form.
  TClassroomExtras Extras;
};
