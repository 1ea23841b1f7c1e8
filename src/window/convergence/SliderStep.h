#pragma once
// One step of the n slider: n put into the main window's n field and the sum last chosen there
// computed, exactly as typing n and pressing that sum's button would: the same take-over of the
// fields, the same messages and warnings, the same bars and result line.

#include <QObject>

#include <cstdint>

#include "sums/TaskState.h"

class TBitBtn;
class TForm1;

// Remembers the sum button the user pressed last in the form (by click, key or shortcut); an
// Enter in a field sets the form's SumKind back to none, but not this choice. Child of the form.
class TLastSumChoice final : public QObject {
  Q_OBJECT
public:
  explicit TLastSumChoice(TForm1& form);
  // The kind of the button pressed last; the upper sum when none was.
  TSumKind Kind() const { return FKind; }

private:
  TSumKind FKind = skUpper;
};

// The form's button of a sum kind (skUpper ... skRandom).
TBitBtn* SumButton(TForm1& form, TSumKind kind);

// The step, through the form's scheduler as every handler of the form: from a control's signal.
void StepPartCount(TForm1& form, std::int64_t n, TSumKind kind);
