/*
 * Checks typed texts one field at a time and stores a bound or n only after it has passed, so a
 * refusal leaves the old value standing. TakeOverTaskTexts walks the fields in order, picking each
 * text through operator[]; a changed term also goes on to the engine.
 */
#include "sums/TaskTakeOver.h"

#include <cstdint>

#include "expression/ExprEngine.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "sums/DecimalComma.h"
#include "sums/SumsTexts.h"

const std::string& TTaskTexts::operator[](TTaskField field) const {
  switch (field) {
  case TTaskField::Term: return Term;
  case TTaskField::IntervalA: return IntervalA;
  case TTaskField::IntervalB: return IntervalB;
  // Leaves the switch for the return below, so every path returns a text.
  case TTaskField::PartCount: break;
  }
  return PartCount;
}

TTakeOver TakeOverTaskText(TTaskField field, const std::string& text, TTaskState& task, TExprEngine& engine,
                           TDialogs& dialogs) {
  if (text.empty()) return TTakeOver::Skipped;
  switch (field) {
  case TTaskField::Term: {
    const std::string term = CommaToPoint(text, dialogs);
    // Compared after the comma conversion: typing "0,5*x" over a stored "0.5*x" changes nothing
    // and parses nothing.
    if (term == task.Term) return TTakeOver::Skipped;
    task.Term = term;
    // A malformed term is reported by the component and taken over all the same.
    engine.SetFormula(task.Term);
    return TTakeOver::Taken;
  }
  case TTaskField::IntervalA:
  case TTaskField::IntervalB: {
    const bool left = field == TTaskField::IntervalA;
    // Read into a local first, so a failed conversion cannot touch the task.
    double value = 0;
    std::string typed;
    if (!ReadCommaNumber(text, dialogs, left ? BadLeftBoundText : BadRightBoundText, value, &typed))
      return TTakeOver::Refused;
    (left ? task.IntervalA : task.IntervalB) = value;
    (left ? task.IntervalAText : task.IntervalBText) = typed;
    return TTakeOver::Taken;
  }
  case TTaskField::PartCount: {
    std::int32_t n = 0;
    if (!TryStrToInt(text, n)) {
      dialogs.ShowError(BadPartCountText);
      return TTakeOver::Refused;
    }
    // 1 is refused as well; 2 is the smallest count accepted.
    if (n <= 1) {
      dialogs.ShowError(IllogicalPartCountText);
      return TTakeOver::Refused;
    }
    task.PartCount = n;
    return TTakeOver::Taken;
  }
  }
  return TTakeOver::Skipped;
}

void TakeOverTaskTexts(const TTaskTexts& texts, TTaskState& task, TExprEngine& engine, TDialogs& dialogs) {
  for (const TTaskField field : TaskFieldOrder) TakeOverTaskText(field, texts[field], task, engine, dialogs);
}
