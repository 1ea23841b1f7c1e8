#include "window/convergence/SliderStep.h"

#include <QString>

#include "window/form/Unit1.h"

TLastSumChoice::TLastSumChoice(TForm1& form) : QObject(&form) {
  for (const TSumKind kind : SumKinds)
    connect(form.SumButton(kind), &QPushButton::clicked, this, [this, kind] { FKind = kind; });
}

void StepPartCount(TForm1& form, std::int64_t n, TSumKind kind) {
  form.RunHandler([&] {
    // The field's change notification marks the inputs as edited, as typing does; the button's
    // pass then takes every edited field over before it computes.
    form.Edit4->setText(QString::number(n));
    form.SumButton(IsSumKind(kind) ? kind : skUpper)->click();
  });
}
