#include "approximation/DecimalComma.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "window/FormTexts.h"
#include "window/Unit1.h"

std::string FieldText(const QLineEdit* field) { return field->text().toUtf8().toStdString(); }

void TForm1::Edit1KeyPress(QObject*, char& Key) {
  if (Key != EnterKey) return;
  const std::string field = FieldText(Edit1);
  if (field.empty()) return;
  const std::string text = CommaToPoint(field, FDialogs);
  if (text == Task.Term) return;
  Task.Term = text;
  // A malformed term is reported by the component and taken over all the same.
  ExprEngine1.SetFormula(Task.Term);
  FinishEnter();
}

void TForm1::Edit2KeyPress(QObject*, char& Key) {
  if (Key == EnterKey) TakeOverBound(Edit2, BadLeftBoundText, Task.IntervalA);
}

void TForm1::Edit3KeyPress(QObject*, char& Key) {
  if (Key == EnterKey) TakeOverBound(Edit3, BadRightBoundText, Task.IntervalB);
}

void TForm1::TakeOverBound(const QLineEdit* field, const char* failureText, double& bound) {
  const std::string text = FieldText(field);
  if (text.empty()) return;
  double value = 0;
  if (!TryStrToFloat(CommaToPoint(text, FDialogs), value)) {
    FDialogs.ShowError(failureText);
    return;
  }
  bound = value;
  FinishEnter();
}

// The common end of a successful Enter: the value lines are emptied, and outside the
// take-over stage the sum kind is reset and the plot redrawn.
void TForm1::FinishEnter() {
  ClearResultLines();
  if (Task.RedrawOnEnter) {
    Task.SumKind = skNone;
    DrawPlot(false);
  }
}

void TForm1::Edit4KeyPress(QObject*, char& Key) {
  if (Key != EnterKey) return;
  const std::string field = FieldText(Edit4);
  if (field.empty()) return;
  std::int32_t n = 0;
  if (!TryStrToInt(field, n)) {
    FDialogs.ShowError(BadPartCountText);
    return;
  }
  if (n <= 1) {
    FDialogs.ShowError(IllogicalPartCountText);
    return;
  }
  Task.PartCount = n;
  ShowPartCountIndex(Edit4->text());
  FinishEnter();
}

void TForm1::EditChange(QObject*) { Task.InputsChanged = true; }

void TForm1::TakeOverInputs() {
  if (!Task.InputsChanged) return;
  char key = EnterKey;
  Task.RedrawOnEnter = false;
  Edit1KeyPress(Edit1, key);
  Edit2KeyPress(Edit2, key);
  Edit3KeyPress(Edit3, key);
  Edit4KeyPress(Edit4, key);
  Task.RedrawOnEnter = true;
  Task.InputsChanged = false;
}

void TForm1::ShowPartCountIndex(const QString& text) {
  for (QLabel* label : {Label14, Label15, Label16, Label17}) {
    label->setText(text);
    label->adjustSize();
  }
  // The value labels start right of the index, which grows with the digits of n.
  const int left = Label14->width() + 22;
  for (QLabel* label : {Label10, Label11, Label12, Label13}) label->move(left, label->y());
}

void TForm1::ClearResultLines() {
  for (QLabel* label : {Label10, Label11, Label12, Label13}) {
    label->clear();
    label->adjustSize();
  }
}
