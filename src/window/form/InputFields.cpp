#include "sums/DecimalComma.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "window/form/FormTexts.h"
#include "window/form/Unit1.h"

std::string FieldText(const QLineEdit* field) { return field->text().toUtf8().toStdString(); }

void TForm1::Edit1KeyPress(QObject*, char& Key) {
  if (Key == EnterKey && TakeOverField(Edit1) == TTakeOver::Taken) FinishEnter(Edit1);
}

void TForm1::Edit2KeyPress(QObject*, char& Key) {
  if (Key == EnterKey && TakeOverField(Edit2) == TTakeOver::Taken) FinishEnter(Edit2);
}

void TForm1::Edit3KeyPress(QObject*, char& Key) {
  if (Key == EnterKey && TakeOverField(Edit3) == TTakeOver::Taken) FinishEnter(Edit3);
}

void TForm1::Edit4KeyPress(QObject*, char& Key) {
  if (Key == EnterKey && TakeOverField(Edit4) == TTakeOver::Taken) FinishEnter(Edit4);
}

void TForm1::EditChange(QObject*) { Task.InputsChanged = true; }

TForm1::TTakeOver TForm1::TakeOverField(const QLineEdit* field) {
  const std::string text = FieldText(field);
  // An empty field keeps its value, without a message.
  if (text.empty()) return TTakeOver::Skipped;
  if (field == Edit1) {
    const std::string term = CommaToPoint(text, FDialogs);
    if (term == Task.Term) return TTakeOver::Skipped;
    Task.Term = term;
    // A malformed term is reported by the component and taken over all the same.
    ExprEngine1.SetFormula(Task.Term);
  } else if (field == Edit2 || field == Edit3) {
    double value = 0;
    if (!TryStrToFloat(CommaToPoint(text, FDialogs), value)) {
      FDialogs.ShowError(field == Edit2 ? BadLeftBoundText : BadRightBoundText);
      return TTakeOver::Refused;
    }
    (field == Edit2 ? Task.IntervalA : Task.IntervalB) = value;
  } else {
    std::int32_t n = 0;
    if (!TryStrToInt(text, n)) {
      FDialogs.ShowError(BadPartCountText);
      return TTakeOver::Refused;
    }
    if (n <= 1) {
      FDialogs.ShowError(IllogicalPartCountText);
      return TTakeOver::Refused;
    }
    Task.PartCount = n;
    ShowPartCountIndex(Edit4->text());
  }
  ClearResultLines();
  return TTakeOver::Taken;
}

void TForm1::FinishEnter(const QLineEdit* field) {
  if (!Task.RedrawOnEnter) return;
  Task.SumKind = skNone;
  // The pass's take-over stage leaves this field alone: it has just been taken over, and
  // taking it over again would only show its message a second time for one key press.
  EnteredField = field;
  struct TEntered {
    const QLineEdit*& Field;
    ~TEntered() { Field = nullptr; }
  } entered{EnteredField};
  DrawPlot(false);
}

void TForm1::TakeOverInputs() {
  for (const QLineEdit* field : {Edit1, Edit2, Edit3, Edit4})
    if (field != EnteredField) TakeOverField(field);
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
