#include "window/convergence/SliderStep.h"

#include <QString>

#include "window/form/Unit1.h"

TLastSumChoice::TLastSumChoice(TForm1& form) : QObject(&form) {
  for (TBitBtn* button : {form.BitBtn10, form.BitBtn11, form.BitBtn12, form.BitBtn13})
    connect(button, &QPushButton::clicked, this, [this, button] { FKind = static_cast<TSumKind>(button->Tag); });
}

TBitBtn* SumButton(TForm1& form, TSumKind kind) {
  switch (kind) {
  case skLower: return form.BitBtn11;
  case skMidpoint: return form.BitBtn12;
  case skRandom: return form.BitBtn13;
  default: return form.BitBtn10;
  }
}

void StepPartCount(TForm1& form, std::int64_t n, TSumKind kind) {
  form.RunHandler([&] {
    // The field's change notification marks the inputs as edited, as typing does; the button's
    // pass then takes every edited field over before it computes.
    form.Edit4->setText(QString::number(n));
    SumButton(form, kind)->click();
  });
}
