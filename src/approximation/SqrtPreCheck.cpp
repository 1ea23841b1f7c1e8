#include "approximation/SqrtPreCheck.h"

#include <cstdint>
#include <span>
#include <string>

#include "approximation/PartitionEnds.h"
#include "expression/ExprEngine.h"
#include "platform/AsciiCase.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"

namespace {

// Below this an argument counts as negative; rounding noise near 0 must not warn.
constexpr long double NegativeTolerance = -1e-8L;

// Position of the first "sqrt" in text, letters A to Z compared as lower case.
std::size_t FindSqrt(const std::string& text) { return AsciiLowerCase(text).find("sqrt"); }

// Position in remainder, the text after "sqrt(", of the ")" that closes that bracket, the
// brackets opened inside counted; npos when it is never closed.
std::size_t ClosingBracket(const std::string& remainder) {
  std::size_t depth = 1;
  for (std::size_t i = 0; i < remainder.size(); ++i) {
    if (remainder[i] == '(')
      ++depth;
    else if (remainder[i] == ')' && --depth == 0)
      return i;
  }
  return std::string::npos;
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
    const std::size_t close = ClosingBracket(remainder);
    if (close == std::string::npos) {
      dialogs.ShowError(SqrtNoClosingBracketText);
      return false;
    }
    engine.SetFormula(remainder.substr(0, close));

    // The points are the partition's ends, x_0 = a first, as the bars' partition points are;
    // a negative n has none.
    bool refused = false;
    auto tested = [&](double point) {
      task.XValue = point;
      const long double value = engine.Evaluate(std::span<const long double>(&task.XValue, 1));
      if (!(value < NegativeTolerance)) return true;
      refused = !dialogs.ConfirmWarning(SqrtNegativeText + FloatToStr(value));
      return false; // "OK": one warning per square root is enough
    };
    if (task.PartCount >= 0 && tested(task.IntervalA) && task.PartCount > 0) {
      const long double width =
          (static_cast<long double>(task.IntervalB) - task.IntervalA) / static_cast<long double>(task.PartCount);
      TPartitionEnds(task.IntervalA, width).ForEach(task.PartCount, [&](std::int64_t, double end) { return tested(end); });
    }
    if (refused) return false;

    // Roots inside the argument just tested are found and tested at their own place.
    text = remainder;
    position = FindSqrt(text);
  }
  return true;
}
