#include "approximation/SqrtPreCheck.h"

#include <span>
#include <string>

#include "expression/ExprEngine.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"

namespace {

// Below this an argument counts as negative; rounding noise near 0 must not warn.
constexpr long double NegativeTolerance = -1e-8L;

// Position of the first "sqrt" in text, letters A to Z compared as lower case.
std::size_t FindSqrt(const std::string& text) {
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower.find("sqrt");
}

} // namespace

bool SqrtPreCheck(TExprEngine& engine, TTaskState& task, TDialogs& dialogs) {
  std::string text = task.Term;
  std::size_t position = FindSqrt(text);
  while (position != std::string::npos) {
    const std::size_t open = position + 4;
    if (open >= text.size() || text[open] != '(') {
      dialogs.ShowError(SqrtNoBracketText);
      return false;
    }
    std::string remainder = text.substr(open + 1);
    const std::size_t close = remainder.find(')');
    if (close == std::string::npos) {
      dialogs.ShowError(SqrtNoClosingBracketText);
      return false;
    }
    // The argument ends at the first ")", even when it opened brackets of its own.
    engine.SetFormula(remainder.substr(0, close));

    double point = task.IntervalA;
    for (std::int64_t k = 0; k <= task.PartCount; ++k) {
      task.XValue = point;
      const long double value = engine.Evaluate(std::span<const long double>(&task.XValue, 1));
      if (value < NegativeTolerance) {
        if (!dialogs.ConfirmWarning(SqrtNegativeText + FloatToStr(value))) return false;
        break; // "OK": one warning per square root is enough
      }
      if (k == task.PartCount) break;
      // The points accumulate, as the bars' partition points do.
      point = static_cast<double>(point + (static_cast<long double>(task.IntervalB) - task.IntervalA) /
                                              static_cast<long double>(task.PartCount));
    }

    text = remainder;
    position = FindSqrt(text);
  }
  return true;
}
