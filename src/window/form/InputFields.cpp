#include "sums/TaskTakeOver.h"
#include "window/form/Unit1.h"

std::string FieldText(const QLineEdit* field) { return field->text().toUtf8().toStdString(); }

void TForm1::Edit1KeyPress(QObject*, char& Key) {
  if (Key == EnterKey && TakeOverField(TTaskField::Term) == TTakeOver::Taken) FinishEnter(Edit1);
}

void TForm1::Edit2KeyPress(QObject*, char& Key) {
  if (Key == EnterKey && TakeOverField(TTaskField::IntervalA) == TTakeOver::Taken) FinishEnter(Edit2);
}

void TForm1::Edit3KeyPress(QObject*, char& Key) {
  if (Key == EnterKey && TakeOverField(TTaskField::IntervalB) == TTakeOver::Taken) FinishEnter(Edit3);
}

void TForm1::Edit4KeyPress(QObject*, char& Key) {
  if (Key == EnterKey && TakeOverField(TTaskField::PartCount) == TTakeOver::Taken) FinishEnter(Edit4);
}

void TForm1::EditChange(QObject*) { Task.InputsChanged = true; }

QLineEdit* TForm1::InputField(TTaskField field) const {
  switch (field) {
  case TTaskField::Term: return Edit1;
  case TTaskField::IntervalA: return Edit2;
  case TTaskField::IntervalB: return Edit3;
  case TTaskField::PartCount: break;
  }
  return Edit4;
}

TTakeOver TForm1::TakeOverField(TTaskField field) {
  const TTakeOver result = TakeOverTaskText(field, FieldText(InputField(field)), Task, ExprEngine1, FDialogs);
  if (result != TTakeOver::Taken) return result;
  if (field == TTaskField::PartCount) ShowPartCountIndex(Edit4->text());
  ClearResultLines();
  return result;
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
  for (const TTaskField field : TaskFieldOrder)
    if (InputField(field) != EnteredField) TakeOverField(field);
}

void TForm1::ShowPartCountIndex(const QString& text) {
  for (const TSumKind kind : SumKinds) {
    ResultIndex(kind)->setText(text);
    ResultIndex(kind)->adjustSize();
  }
  // The value labels start right of the index, which grows with the digits of n.
  const int left = ResultIndex(skUpper)->width() + 22;
  for (const TSumKind kind : SumKinds) ResultLine(kind)->move(left, ResultLine(kind)->y());
}

void TForm1::ClearResultLines() {
  for (const TSumKind kind : SumKinds) {
    ResultLine(kind)->clear();
    ResultLine(kind)->adjustSize();
  }
}
